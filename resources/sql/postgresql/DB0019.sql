-- Written by vt_write_schema_scripts from data/SchemaDefinition.cpp; do not edit by hand.

-- Template thresholds that hold the legacy sentinel are missing.
UPDATE "userconfig" SET "configvalue" = 'NAN'
WHERE "configsection" = 'Template'
    AND "configkey" IN ('Facility Low', 'Facility High', 'Point Biserial Low')
    AND CASE WHEN CAST("configvalue" AS TEXT) ~ '^\s*[-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?\s*$' THEN CAST(CAST("configvalue" AS TEXT) AS DOUBLE PRECISION) END <= -99800;

-- Scores, marks and statistics of -998 and below are missing values.
UPDATE "osce" SET
    "maxscore" = CASE WHEN "maxscore" <= -998 THEN NULL ELSE "maxscore" END,
    "weightedscore" = CASE WHEN "weightedscore" <= -998 THEN NULL ELSE "weightedscore" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "qnmaxscore" = CASE WHEN "qnmaxscore" <= -998 THEN NULL ELSE "qnmaxscore" END,
    "qnweightedscore" = CASE WHEN "qnweightedscore" <= -998 THEN NULL ELSE "qnweightedscore" END,
    "qnpassmark" = CASE WHEN "qnpassmark" <= -998 THEN NULL ELSE "qnpassmark" END,
    "bonusmarks" = CASE WHEN "bonusmarks" <= -998 THEN NULL ELSE "bonusmarks" END,
    "predicted" = CASE WHEN "predicted" <= -998 THEN NULL ELSE "predicted" END,
    "ebelscore" = CASE WHEN "ebelscore" <= -998 THEN NULL ELSE "ebelscore" END,
    "cctscore" = CASE WHEN "cctscore" <= -998 THEN NULL ELSE "cctscore" END,
    "borderlinerating" = CASE WHEN "borderlinerating" <= -998 THEN NULL ELSE "borderlinerating" END
WHERE "maxscore" <= -998 OR "weightedscore" <= -998 OR "passmark" <= -998 OR "qnmaxscore" <= -998 OR "qnweightedscore" <= -998 OR "qnpassmark" <= -998 OR "bonusmarks" <= -998 OR "predicted" <= -998 OR "ebelscore" <= -998 OR "cctscore" <= -998 OR "borderlinerating" <= -998;
UPDATE "osceit" SET
    "score" = CASE WHEN "score" <= -998 THEN NULL ELSE "score" END,
    "maxscore" = CASE WHEN "maxscore" <= -998 THEN NULL ELSE "maxscore" END,
    "weightedscore" = CASE WHEN "weightedscore" <= -998 THEN NULL ELSE "weightedscore" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "bonusmarks" = CASE WHEN "bonusmarks" <= -998 THEN NULL ELSE "bonusmarks" END
WHERE "score" <= -998 OR "maxscore" <= -998 OR "weightedscore" <= -998 OR "passmark" <= -998 OR "bonusmarks" <= -998;
UPDATE "osceresp" SET
    "initialscore" = CASE WHEN "initialscore" <= -998 THEN NULL ELSE "initialscore" END,
    "threshold" = CASE WHEN "threshold" <= -998 THEN NULL ELSE "threshold" END
WHERE "initialscore" <= -998 OR "threshold" <= -998;
UPDATE "sca" SET
    "correct" = CASE WHEN "correct" <= -998 THEN NULL ELSE "correct" END,
    "incorrect" = CASE WHEN "incorrect" <= -998 THEN NULL ELSE "incorrect" END,
    "void" = CASE WHEN "void" <= -998 THEN NULL ELSE "void" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "ebelscore" = CASE WHEN "ebelscore" <= -998 THEN NULL ELSE "ebelscore" END,
    "cctscore" = CASE WHEN "cctscore" <= -998 THEN NULL ELSE "cctscore" END
WHERE "correct" <= -998 OR "incorrect" <= -998 OR "void" <= -998 OR "passmark" <= -998 OR "ebelscore" <= -998 OR "cctscore" <= -998;
UPDATE "scait" SET
    "score" = CASE WHEN "score" <= -998 THEN NULL ELSE "score" END
WHERE "score" <= -998;
UPDATE "mtf" SET
    "correct" = CASE WHEN "correct" <= -998 THEN NULL ELSE "correct" END,
    "incorrect" = CASE WHEN "incorrect" <= -998 THEN NULL ELSE "incorrect" END,
    "void" = CASE WHEN "void" <= -998 THEN NULL ELSE "void" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "ebelscore" = CASE WHEN "ebelscore" <= -998 THEN NULL ELSE "ebelscore" END,
    "cctscore" = CASE WHEN "cctscore" <= -998 THEN NULL ELSE "cctscore" END
WHERE "correct" <= -998 OR "incorrect" <= -998 OR "void" <= -998 OR "passmark" <= -998 OR "ebelscore" <= -998 OR "cctscore" <= -998;
UPDATE "mtfit" SET
    "score" = CASE WHEN "score" <= -998 THEN NULL ELSE "score" END,
    "correct" = CASE WHEN "correct" <= -998 THEN NULL ELSE "correct" END,
    "incorrect" = CASE WHEN "incorrect" <= -998 THEN NULL ELSE "incorrect" END,
    "void" = CASE WHEN "void" <= -998 THEN NULL ELSE "void" END
WHERE "score" <= -998 OR "correct" <= -998 OR "incorrect" <= -998 OR "void" <= -998;
UPDATE "stf" SET
    "correct" = CASE WHEN "correct" <= -998 THEN NULL ELSE "correct" END,
    "incorrect" = CASE WHEN "incorrect" <= -998 THEN NULL ELSE "incorrect" END,
    "void" = CASE WHEN "void" <= -998 THEN NULL ELSE "void" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "ebelscore" = CASE WHEN "ebelscore" <= -998 THEN NULL ELSE "ebelscore" END,
    "cctscore" = CASE WHEN "cctscore" <= -998 THEN NULL ELSE "cctscore" END
WHERE "correct" <= -998 OR "incorrect" <= -998 OR "void" <= -998 OR "passmark" <= -998 OR "ebelscore" <= -998 OR "cctscore" <= -998;
UPDATE "emit" SET
    "score" = CASE WHEN "score" <= -998 THEN NULL ELSE "score" END,
    "correct" = CASE WHEN "correct" <= -998 THEN NULL ELSE "correct" END,
    "incorrect" = CASE WHEN "incorrect" <= -998 THEN NULL ELSE "incorrect" END,
    "void" = CASE WHEN "void" <= -998 THEN NULL ELSE "void" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "ebelscore" = CASE WHEN "ebelscore" <= -998 THEN NULL ELSE "ebelscore" END,
    "cctscore" = CASE WHEN "cctscore" <= -998 THEN NULL ELSE "cctscore" END
WHERE "score" <= -998 OR "correct" <= -998 OR "incorrect" <= -998 OR "void" <= -998 OR "passmark" <= -998 OR "ebelscore" <= -998 OR "cctscore" <= -998;
UPDATE "emresp" SET
    "marked" = CASE WHEN "marked" <= -998 THEN NULL ELSE "marked" END,
    "notmarked" = CASE WHEN "notmarked" <= -998 THEN NULL ELSE "notmarked" END
WHERE "marked" <= -998 OR "notmarked" <= -998;
UPDATE "swa" SET
    "maxscore" = CASE WHEN "maxscore" <= -998 THEN NULL ELSE "maxscore" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "ebelscore" = CASE WHEN "ebelscore" <= -998 THEN NULL ELSE "ebelscore" END,
    "cctscore" = CASE WHEN "cctscore" <= -998 THEN NULL ELSE "cctscore" END
WHERE "maxscore" <= -998 OR "passmark" <= -998 OR "ebelscore" <= -998 OR "cctscore" <= -998;
UPDATE "essay" SET
    "maxscore" = CASE WHEN "maxscore" <= -998 THEN NULL ELSE "maxscore" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END,
    "ebelscore" = CASE WHEN "ebelscore" <= -998 THEN NULL ELSE "ebelscore" END,
    "cctscore" = CASE WHEN "cctscore" <= -998 THEN NULL ELSE "cctscore" END
WHERE "maxscore" <= -998 OR "passmark" <= -998 OR "ebelscore" <= -998 OR "cctscore" <= -998;
UPDATE "essayit" SET
    "score" = CASE WHEN "score" <= -998 THEN NULL ELSE "score" END
WHERE "score" <= -998;
UPDATE "scast" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "testpcmean" = CASE WHEN "testpcmean" <= -998 THEN NULL ELSE "testpcmean" END,
    "itemdisc" = CASE WHEN "itemdisc" <= -998 THEN NULL ELSE "itemdisc" END,
    "pointbiser" = CASE WHEN "pointbiser" <= -998 THEN NULL ELSE "pointbiser" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "pentile1" = CASE WHEN "pentile1" <= -998 THEN NULL ELSE "pentile1" END,
    "pentile2" = CASE WHEN "pentile2" <= -998 THEN NULL ELSE "pentile2" END,
    "pentile3" = CASE WHEN "pentile3" <= -998 THEN NULL ELSE "pentile3" END,
    "pentile4" = CASE WHEN "pentile4" <= -998 THEN NULL ELSE "pentile4" END,
    "pentile5" = CASE WHEN "pentile5" <= -998 THEN NULL ELSE "pentile5" END
WHERE "mean" <= -998 OR "stddev" <= -998 OR "testpcmean" <= -998 OR "itemdisc" <= -998 OR "pointbiser" <= -998 OR "facility" <= -998 OR "pentile1" <= -998 OR "pentile2" <= -998 OR "pentile3" <= -998 OR "pentile4" <= -998 OR "pentile5" <= -998;
UPDATE "scaitst" SET
    "testmean" = CASE WHEN "testmean" <= -998 THEN NULL ELSE "testmean" END,
    "testpcmean" = CASE WHEN "testpcmean" <= -998 THEN NULL ELSE "testpcmean" END,
    "itemdisc" = CASE WHEN "itemdisc" <= -998 THEN NULL ELSE "itemdisc" END
WHERE "testmean" <= -998 OR "testpcmean" <= -998 OR "itemdisc" <= -998;
UPDATE "mtfst" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "qncorr" = CASE WHEN "qncorr" <= -998 THEN NULL ELSE "qncorr" END
WHERE "mean" <= -998 OR "stddev" <= -998 OR "qncorr" <= -998;
UPDATE "mtfitst" SET
    "testmeanright" = CASE WHEN "testmeanright" <= -998 THEN NULL ELSE "testmeanright" END,
    "testmeanwrong" = CASE WHEN "testmeanwrong" <= -998 THEN NULL ELSE "testmeanwrong" END,
    "testmeanvoid" = CASE WHEN "testmeanvoid" <= -998 THEN NULL ELSE "testmeanvoid" END,
    "itemdisc" = CASE WHEN "itemdisc" <= -998 THEN NULL ELSE "itemdisc" END,
    "pointbiser" = CASE WHEN "pointbiser" <= -998 THEN NULL ELSE "pointbiser" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "pentile1" = CASE WHEN "pentile1" <= -998 THEN NULL ELSE "pentile1" END,
    "pentile2" = CASE WHEN "pentile2" <= -998 THEN NULL ELSE "pentile2" END,
    "pentile3" = CASE WHEN "pentile3" <= -998 THEN NULL ELSE "pentile3" END,
    "pentile4" = CASE WHEN "pentile4" <= -998 THEN NULL ELSE "pentile4" END,
    "pentile5" = CASE WHEN "pentile5" <= -998 THEN NULL ELSE "pentile5" END,
    "testpcmeandk" = CASE WHEN "testpcmeandk" <= -998 THEN NULL ELSE "testpcmeandk" END,
    "testpcmeanfalse" = CASE WHEN "testpcmeanfalse" <= -998 THEN NULL ELSE "testpcmeanfalse" END,
    "testpcmeantrue" = CASE WHEN "testpcmeantrue" <= -998 THEN NULL ELSE "testpcmeantrue" END,
    "itemdiscdk" = CASE WHEN "itemdiscdk" <= -998 THEN NULL ELSE "itemdiscdk" END,
    "itemdiscfalse" = CASE WHEN "itemdiscfalse" <= -998 THEN NULL ELSE "itemdiscfalse" END,
    "itemdisctrue" = CASE WHEN "itemdisctrue" <= -998 THEN NULL ELSE "itemdisctrue" END
WHERE "testmeanright" <= -998 OR "testmeanwrong" <= -998 OR "testmeanvoid" <= -998 OR "itemdisc" <= -998 OR "pointbiser" <= -998 OR "facility" <= -998 OR "pentile1" <= -998 OR "pentile2" <= -998 OR "pentile3" <= -998 OR "pentile4" <= -998 OR "pentile5" <= -998 OR "testpcmeandk" <= -998 OR "testpcmeanfalse" <= -998 OR "testpcmeantrue" <= -998 OR "itemdiscdk" <= -998 OR "itemdiscfalse" <= -998 OR "itemdisctrue" <= -998;
UPDATE "stfst" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "testmeanright" = CASE WHEN "testmeanright" <= -998 THEN NULL ELSE "testmeanright" END,
    "testmeanwrong" = CASE WHEN "testmeanwrong" <= -998 THEN NULL ELSE "testmeanwrong" END,
    "testmeanvoid" = CASE WHEN "testmeanvoid" <= -998 THEN NULL ELSE "testmeanvoid" END,
    "itemdisc" = CASE WHEN "itemdisc" <= -998 THEN NULL ELSE "itemdisc" END,
    "pointbiser" = CASE WHEN "pointbiser" <= -998 THEN NULL ELSE "pointbiser" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "pentile1" = CASE WHEN "pentile1" <= -998 THEN NULL ELSE "pentile1" END,
    "pentile2" = CASE WHEN "pentile2" <= -998 THEN NULL ELSE "pentile2" END,
    "pentile3" = CASE WHEN "pentile3" <= -998 THEN NULL ELSE "pentile3" END,
    "pentile4" = CASE WHEN "pentile4" <= -998 THEN NULL ELSE "pentile4" END,
    "pentile5" = CASE WHEN "pentile5" <= -998 THEN NULL ELSE "pentile5" END,
    "testpcmeandk" = CASE WHEN "testpcmeandk" <= -998 THEN NULL ELSE "testpcmeandk" END,
    "testpcmeanfalse" = CASE WHEN "testpcmeanfalse" <= -998 THEN NULL ELSE "testpcmeanfalse" END,
    "testpcmeantrue" = CASE WHEN "testpcmeantrue" <= -998 THEN NULL ELSE "testpcmeantrue" END,
    "itemdiscdk" = CASE WHEN "itemdiscdk" <= -998 THEN NULL ELSE "itemdiscdk" END,
    "itemdiscfalse" = CASE WHEN "itemdiscfalse" <= -998 THEN NULL ELSE "itemdiscfalse" END,
    "itemdisctrue" = CASE WHEN "itemdisctrue" <= -998 THEN NULL ELSE "itemdisctrue" END
WHERE "mean" <= -998 OR "stddev" <= -998 OR "testmeanright" <= -998 OR "testmeanwrong" <= -998 OR "testmeanvoid" <= -998 OR "itemdisc" <= -998 OR "pointbiser" <= -998 OR "facility" <= -998 OR "pentile1" <= -998 OR "pentile2" <= -998 OR "pentile3" <= -998 OR "pentile4" <= -998 OR "pentile5" <= -998 OR "testpcmeandk" <= -998 OR "testpcmeanfalse" <= -998 OR "testpcmeantrue" <= -998 OR "itemdiscdk" <= -998 OR "itemdiscfalse" <= -998 OR "itemdisctrue" <= -998;
UPDATE "emst" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END
WHERE "mean" <= -998 OR "stddev" <= -998;
UPDATE "emitst" SET
    "itemdisc" = CASE WHEN "itemdisc" <= -998 THEN NULL ELSE "itemdisc" END,
    "pointbiser" = CASE WHEN "pointbiser" <= -998 THEN NULL ELSE "pointbiser" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "pentile1" = CASE WHEN "pentile1" <= -998 THEN NULL ELSE "pentile1" END,
    "pentile2" = CASE WHEN "pentile2" <= -998 THEN NULL ELSE "pentile2" END,
    "pentile3" = CASE WHEN "pentile3" <= -998 THEN NULL ELSE "pentile3" END,
    "pentile4" = CASE WHEN "pentile4" <= -998 THEN NULL ELSE "pentile4" END,
    "pentile5" = CASE WHEN "pentile5" <= -998 THEN NULL ELSE "pentile5" END
WHERE "itemdisc" <= -998 OR "pointbiser" <= -998 OR "facility" <= -998 OR "pentile1" <= -998 OR "pentile2" <= -998 OR "pentile3" <= -998 OR "pentile4" <= -998 OR "pentile5" <= -998;
UPDATE "emopst" SET
    "testmean" = CASE WHEN "testmean" <= -998 THEN NULL ELSE "testmean" END,
    "testpcmean" = CASE WHEN "testpcmean" <= -998 THEN NULL ELSE "testpcmean" END,
    "itemdisc" = CASE WHEN "itemdisc" <= -998 THEN NULL ELSE "itemdisc" END,
    "marked" = CASE WHEN "marked" <= -998 THEN NULL ELSE "marked" END,
    "notmarked" = CASE WHEN "notmarked" <= -998 THEN NULL ELSE "notmarked" END
WHERE "testmean" <= -998 OR "testpcmean" <= -998 OR "itemdisc" <= -998 OR "marked" <= -998 OR "notmarked" <= -998;
UPDATE "swast" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "corrcoeff" = CASE WHEN "corrcoeff" <= -998 THEN NULL ELSE "corrcoeff" END
WHERE "mean" <= -998 OR "facility" <= -998 OR "stddev" <= -998 OR "corrcoeff" <= -998;
UPDATE "essayst" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "corrcoeff" = CASE WHEN "corrcoeff" <= -998 THEN NULL ELSE "corrcoeff" END
WHERE "mean" <= -998 OR "facility" <= -998 OR "stddev" <= -998 OR "corrcoeff" <= -998;
UPDATE "essayitst" SET
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "corrcoeff" = CASE WHEN "corrcoeff" <= -998 THEN NULL ELSE "corrcoeff" END
WHERE "facility" <= -998 OR "mean" <= -998 OR "stddev" <= -998 OR "corrcoeff" <= -998;
UPDATE "oscest" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "corrcoeff" = CASE WHEN "corrcoeff" <= -998 THEN NULL ELSE "corrcoeff" END,
    "passmark" = CASE WHEN "passmark" <= -998 THEN NULL ELSE "passmark" END
WHERE "mean" <= -998 OR "facility" <= -998 OR "stddev" <= -998 OR "corrcoeff" <= -998 OR "passmark" <= -998;
UPDATE "osceitst" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "corrcoeff" = CASE WHEN "corrcoeff" <= -998 THEN NULL ELSE "corrcoeff" END
WHERE "mean" <= -998 OR "facility" <= -998 OR "stddev" <= -998 OR "corrcoeff" <= -998;
UPDATE "oscerespst" SET
    "mean" = CASE WHEN "mean" <= -998 THEN NULL ELSE "mean" END,
    "facility" = CASE WHEN "facility" <= -998 THEN NULL ELSE "facility" END,
    "stddev" = CASE WHEN "stddev" <= -998 THEN NULL ELSE "stddev" END,
    "corrcoeff" = CASE WHEN "corrcoeff" <= -998 THEN NULL ELSE "corrcoeff" END
WHERE "mean" <= -998 OR "facility" <= -998 OR "stddev" <= -998 OR "corrcoeff" <= -998;
