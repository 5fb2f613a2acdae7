-- The backup privilege: administrators have it.
UPDATE "admin" SET "backup" = 1 WHERE "level" >= 4;
