-- The question numbers of each examination version (a block of 10000 numbers) start at the block's first
-- number plus 1; the differences between them are kept.
UPDATE "examqn" SET "examqnno" = "examqn"."examqnno" - "blocks"."lowest" + "blocks"."block" * 10000 + 1
FROM (
    SELECT "examno", "examqnno" / 10000 AS "block", MIN("examqnno") AS "lowest"
    FROM "examqn"
    WHERE "examqnno" IS NOT NULL
    GROUP BY "examno", "examqnno" / 10000
) AS "blocks"
WHERE "blocks"."examno" = "examqn"."examno" AND "blocks"."block" = "examqn"."examqnno" / 10000
    AND "blocks"."lowest" <> "blocks"."block" * 10000 + 1;
