-- Item and response statistics saved before the sheet number existed belong to the candidate's sheet.
UPDATE "osceitst" SET "sheetno" = 0 WHERE "sheetno" IS NULL;
UPDATE "oscerespst" SET "sheetno" = 0 WHERE "sheetno" IS NULL;
