-- Views over the bank categories; only active categories (status 1) count. Parent chains deeper than 100
-- levels are cut, so that a loop in the data cannot make a query run forever.

-- Each question's categories with all their ancestors and the distance to them (0: the category itself).
DROP VIEW IF EXISTS "v_qncat";
CREATE VIEW "v_qncat" AS
WITH RECURSIVE "ancestors" ("bank", "qnnumber", "qnversion", "itemnumber", "catnumber", "distance") AS (
    SELECT q."bank", q."qnnumber", q."qnversion", q."itemnumber", q."catnumber", 0
    FROM "qncat" q
    JOIN "cat" c ON c."bank" = q."bank" AND c."catnumber" = q."catnumber" AND c."status" = 1
    UNION ALL
    SELECT a."bank", a."qnnumber", a."qnversion", a."itemnumber", p."catnumber", a."distance" + 1
    FROM "ancestors" a
    JOIN "cat" c ON c."bank" = a."bank" AND c."catnumber" = a."catnumber"
    JOIN "cat" p ON p."bank" = c."bank" AND p."catnumber" = c."parent" AND p."status" = 1
    WHERE a."distance" < 100
)
SELECT "bank", "qnnumber", "qnversion", "itemnumber", "catnumber", "distance" FROM "ancestors";

-- Each active category with all its descendants and the distance to them (0: the category itself).
DROP VIEW IF EXISTS "v_cat";
CREATE VIEW "v_cat" AS
WITH RECURSIVE "descendants" ("bank", "catnumber", "descendant", "distance") AS (
    SELECT "bank", "catnumber", "catnumber", 0 FROM "cat" WHERE "status" = 1
    UNION ALL
    SELECT d."bank", d."catnumber", c."catnumber", d."distance" + 1
    FROM "descendants" d
    JOIN "cat" c ON c."bank" = d."bank" AND c."parent" = d."descendant" AND c."status" = 1
    WHERE d."distance" < 100
)
SELECT "bank", "catnumber", "descendant", "distance" FROM "descendants";
