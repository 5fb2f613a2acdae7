-- The live thresholds of the bank import (root "ZYRB", section "Import") move to new keys and are kept as
-- fractions instead of thousandths. A value of the new key is replaced only when the old key exists.

DELETE FROM "userconfig"
WHERE "configroot" = 'ZYRB' AND "configsection" = 'Import' AND "configkey" = 'Live Facility Low'
    AND EXISTS (SELECT 1 FROM "userconfig" AS "old"
        WHERE "old"."configroot" = 'ZYRB' AND "old"."configsection" = 'Import' AND "old"."configkey" = 'FacilityLow');
UPDATE "userconfig"
SET "configkey" = 'Live Facility Low',
    "configvalue" = CASE WHEN CAST("configvalue" AS TEXT) ~ '^\s*[-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?\s*$'
        THEN CAST(CAST(CAST("configvalue" AS TEXT) AS DOUBLE PRECISION) / 1000 AS TEXT) ELSE "configvalue" END
WHERE "configroot" = 'ZYRB' AND "configsection" = 'Import' AND "configkey" = 'FacilityLow';

DELETE FROM "userconfig"
WHERE "configroot" = 'ZYRB' AND "configsection" = 'Import' AND "configkey" = 'Live Facility High'
    AND EXISTS (SELECT 1 FROM "userconfig" AS "old"
        WHERE "old"."configroot" = 'ZYRB' AND "old"."configsection" = 'Import' AND "old"."configkey" = 'FacilityHigh');
UPDATE "userconfig"
SET "configkey" = 'Live Facility High',
    "configvalue" = CASE WHEN CAST("configvalue" AS TEXT) ~ '^\s*[-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?\s*$'
        THEN CAST(CAST(CAST("configvalue" AS TEXT) AS DOUBLE PRECISION) / 1000 AS TEXT) ELSE "configvalue" END
WHERE "configroot" = 'ZYRB' AND "configsection" = 'Import' AND "configkey" = 'FacilityHigh';

DELETE FROM "userconfig"
WHERE "configroot" = 'ZYRB' AND "configsection" = 'Import' AND "configkey" = 'Live Biserial'
    AND EXISTS (SELECT 1 FROM "userconfig" AS "old"
        WHERE "old"."configroot" = 'ZYRB' AND "old"."configsection" = 'Import' AND "old"."configkey" = 'Biserial');
UPDATE "userconfig"
SET "configkey" = 'Live Biserial',
    "configvalue" = CASE WHEN CAST("configvalue" AS TEXT) ~ '^\s*[-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?\s*$'
        THEN CAST(CAST(CAST("configvalue" AS TEXT) AS DOUBLE PRECISION) / 1000 AS TEXT) ELSE "configvalue" END
WHERE "configroot" = 'ZYRB' AND "configsection" = 'Import' AND "configkey" = 'Biserial';
