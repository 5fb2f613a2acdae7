-- Removes every examination marked as deleted (status 4) with all its rows.
DELETE FROM "audit" WHERE "examno" IN (SELECT "examno" FROM "exams" WHERE "status" = 4);
DELETE FROM "examiners" WHERE "examno" IN (SELECT "examno" FROM "exams" WHERE "status" = 4);
DELETE FROM "candresps" WHERE "examno" IN (SELECT "examno" FROM "exams" WHERE "status" = 4);
DELETE FROM "cands" WHERE "examno" IN (SELECT "examno" FROM "exams" WHERE "status" = 4);
DELETE FROM "osceresp" WHERE "examno" IN (SELECT "examno" FROM "exams" WHERE "status" = 4);
DELETE FROM "osceit" WHERE "examno" IN (SELECT "examno" FROM "exams" WHERE "status" = 4);
DELETE FROM "osce" WHERE "examno" IN (SELECT "examno" FROM "exams" WHERE "status" = 4);
DELETE FROM "exams" WHERE "status" = 4;
