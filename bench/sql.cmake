# The settings table: 10,000 keys written and read back, on SQLite and (when the test server runs) PostgreSQL.
vt_add_benchmark(SettingsTable LIBS vt_foundation vt_testsupport)
