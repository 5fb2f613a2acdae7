-- Two stations of one examination never share a number within a language and version; bank questions (examno
-- below 1) are keyed by their bank instead. Kept out of the schema script, which runs again on every upgrade: an
-- older database may hold duplicates, which the step reports and keeps, and the index follows once they are gone.
CREATE UNIQUE INDEX IF NOT EXISTS "uq_osce_examcopy" ON "osce" ("examno", "qnnumber", "language", "version") WHERE "examno" >= 1;
