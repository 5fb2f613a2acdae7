-- The score run reads an examination's marks by candidate, station, sheet, examiner, item and response: an index in
-- that order lets the database read them without sorting. The schema script creates it on new databases; this step
-- brings it to existing ones.
CREATE INDEX IF NOT EXISTS "idx_candresps_score" ON "candresps" ("examno", "candref", "qnnumber", "sheettype", "examinerno", "itemnumber", "responseno");
