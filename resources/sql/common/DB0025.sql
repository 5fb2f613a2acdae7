-- The subtests of bank examinations are no longer kept.
DROP TABLE IF EXISTS "examsubtest";
