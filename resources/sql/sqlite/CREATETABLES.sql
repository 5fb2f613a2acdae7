-- Written by vt_write_schema_scripts from data/SchemaDefinition.cpp; do not edit by hand.

CREATE TABLE IF NOT EXISTS "version" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "date" DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    "module" VARCHAR(32) COLLATE NOCASE NOT NULL,
    "version" INTEGER NOT NULL,
    "installed" VARCHAR(255) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS "uq_version" ON "version" ("module", "version");

CREATE TABLE IF NOT EXISTS "admin" (
    "username" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "password" VARCHAR(255) COLLATE NOCASE,
    "level" SMALLINT,
    "description" VARCHAR(50) COLLATE NOCASE,
    "status" SMALLINT,
    "changedby" VARCHAR(50) COLLATE NOCASE,
    "changeddate" DATETIME,
    "expirycycle" SMALLINT,
    "expirydate" DATETIME,
    "edituser" BIT,
    "createbank" BIT,
    "viewbank" BIT,
    "modifybank" BIT,
    "deletebank" BIT,
    "createqn" BIT,
    "viewqn" BIT,
    "modifyqn" BIT,
    "deleteqn" BIT,
    "createexam" BIT,
    "viewexam" BIT,
    "modifyexam" BIT,
    "deleteexam" BIT,
    "master" BIT,
    "logincount" SMALLINT DEFAULT 0,
    "configuration" TEXT COLLATE NOCASE,
    "backup" BIT
);
CREATE UNIQUE INDEX IF NOT EXISTS "uq_admin_username" ON "admin" ("username");

CREATE TABLE IF NOT EXISTS "audit" (
    "datetime" DATETIME,
    "username" TEXT COLLATE NOCASE,
    "comment" TEXT COLLATE NOCASE,
    "examno" INTEGER,
    "bankname" VARCHAR(8) COLLATE NOCASE,
    "id" INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX IF NOT EXISTS "idx_audit_examno" ON "audit" ("examno");
CREATE INDEX IF NOT EXISTS "idx_audit_bankname" ON "audit" ("bankname");

CREATE TABLE IF NOT EXISTS "config" (
    "record" INTEGER,
    "configuration" TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "userconfig" (
    "configroot" VARCHAR(255) COLLATE NOCASE,
    "configsection" VARCHAR(255) COLLATE NOCASE,
    "configkey" VARCHAR(255) COLLATE NOCASE,
    "configvalue" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS "uq_userconfig" ON "userconfig" ("configroot", "configsection", "configkey");

CREATE TABLE IF NOT EXISTS "login" (
    "windowsname" VARCHAR(20) COLLATE NOCASE,
    "computername" VARCHAR(20) COLLATE NOCASE,
    "username" VARCHAR(20) COLLATE NOCASE,
    "login" DATETIME,
    "logout" DATETIME,
    "configuration" TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "exams" (
    "examno" INTEGER,
    "version" INTEGER,
    "examname" VARCHAR(250) COLLATE NOCASE,
    "examdate" DATETIME,
    "lastdate" DATETIME,
    "firsttime" DATETIME,
    "lasttime" DATETIME,
    "description" TEXT COLLATE NOCASE,
    "directory" VARCHAR(250) COLLATE NOCASE,
    "rubric" TEXT COLLATE NOCASE,
    "style" SMALLINT,
    "status" SMALLINT,
    "examduration" INTEGER,
    "configuration" TEXT COLLATE NOCASE,
    "qnduration" INTEGER,
    "oneattexam" VARCHAR(1) COLLATE NOCASE,
    "oneattqn" VARCHAR(1) COLLATE NOCASE,
    "qnorder" VARCHAR(1) COLLATE NOCASE,
    "itemorder" VARCHAR(1) COLLATE NOCASE,
    "qnnavig" VARCHAR(1) COLLATE NOCASE,
    "sacat" VARCHAR(1) COLLATE NOCASE,
    "createdate" DATETIME,
    "createdby" VARCHAR(50) COLLATE NOCASE,
    "changedate" DATETIME,
    "changedby" VARCHAR(50) COLLATE NOCASE,
    "audit" VARCHAR(1) COLLATE NOCASE,
    "auditlog" VARCHAR(250) COLLATE NOCASE,
    "keepold" VARCHAR(1) COLLATE NOCASE,
    "startqn" INTEGER,
    "qnnostyle" SMALLINT,
    "qnsep" VARCHAR(10) COLLATE NOCASE,
    "itemnostyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "feedback" VARCHAR(1) COLLATE NOCASE,
    "webexstyle" SMALLINT,
    "ignoredates" VARCHAR(1) COLLATE NOCASE,
    "noofquestions" SMALLINT,
    "noofvalidation" SMALLINT,
    "validationstart" SMALLINT,
    "examweek" VARCHAR(50) COLLATE NOCASE,
    "inuse" SMALLINT,
    "frozen" VARCHAR(1) COLLATE NOCASE,
    "scanned" VARCHAR(1) COLLATE NOCASE,
    "sheetdef" VARCHAR(100) COLLATE NOCASE,
    "clientdef" VARCHAR(100) COLLATE NOCASE,
    "maxscore" FLOAT,
    "lowweight" FLOAT,
    "highweight" FLOAT,
    "hborder" SMALLINT,
    "qborder" SMALLINT,
    "rborder" SMALLINT,
    "rline" SMALLINT,
    "rwidth" SMALLINT,
    "respscore" VARCHAR(250) COLLATE NOCASE,
    "resptext" VARCHAR(250) COLLATE NOCASE,
    "respprint" VARCHAR(1) COLLATE NOCASE,
    "stationscore" VARCHAR(250) COLLATE NOCASE,
    "stationtext" VARCHAR(250) COLLATE NOCASE,
    "stationprint" VARCHAR(1) COLLATE NOCASE,
    "gradescore" VARCHAR(250) COLLATE NOCASE,
    "gradetext" VARCHAR(250) COLLATE NOCASE,
    "gradeprint" VARCHAR(1) COLLATE NOCASE,
    "qnmaxscore" FLOAT,
    "qnweightedscore" FLOAT,
    "qnpassmark" FLOAT,
    "stnmaxscore" FLOAT,
    "stnbonusscore" FLOAT,
    "stnweighted" FLOAT,
    "stnpassmark" FLOAT,
    "examscore" VARCHAR(250) COLLATE NOCASE,
    "examtext" VARCHAR(250) COLLATE NOCASE,
    "importancescore" VARCHAR(250) COLLATE NOCASE,
    "importancetext" VARCHAR(250) COLLATE NOCASE,
    "importancedefault" SMALLINT,
    "stnpredicted" FLOAT,
    "stnpassmarkusesgrade" VARCHAR(1) COLLATE NOCASE,
    "bnexamno" SMALLINT,
    "passmark" FLOAT,
    "passmarkmethod" SMALLINT,
    "passmarkscore" SMALLINT,
    "passmarkvalue" FLOAT,
    "passmarksingle" SMALLINT,
    "passmarkdouble" SMALLINT,
    "newstyle" VARCHAR(1) COLLATE NOCASE,
    "borderlinerating" FLOAT
);
CREATE UNIQUE INDEX IF NOT EXISTS "idx_exams" ON "exams" ("examno", "version");

CREATE TABLE IF NOT EXISTS "cands" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "examno" INTEGER,
    "version" INTEGER,
    "candref" INTEGER,
    "candno" VARCHAR(20) COLLATE NOCASE,
    "candname" VARCHAR(100) COLLATE NOCASE,
    "centre" VARCHAR(50) COLLATE NOCASE,
    "examday" VARCHAR(50) COLLATE NOCASE,
    "session" VARCHAR(50) COLLATE NOCASE,
    "circuit" VARCHAR(50) COLLATE NOCASE,
    "startstn" INTEGER,
    "printed" BIT DEFAULT 0,
    "extrafields" TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "idx_cands" ON "cands" ("examno", "version");

CREATE TABLE IF NOT EXISTS "examiners" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "examno" INTEGER,
    "version" INTEGER,
    "candref" INTEGER,
    "candno" VARCHAR(20) COLLATE NOCASE,
    "candname" VARCHAR(100) COLLATE NOCASE,
    "centre" VARCHAR(50) COLLATE NOCASE,
    "examday" VARCHAR(50) COLLATE NOCASE,
    "session" VARCHAR(50) COLLATE NOCASE,
    "circuit" VARCHAR(50) COLLATE NOCASE,
    "startstn" INTEGER,
    "printed" BIT DEFAULT 0,
    "extrafields" TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "idx_examiners" ON "examiners" ("examno", "version");

CREATE TABLE IF NOT EXISTS "candresps" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "examno" INTEGER NOT NULL,
    "version" INTEGER,
    "candref" INTEGER NOT NULL,
    "qnnumber" INTEGER,
    "sheettype" INTEGER,
    "examinerno" INTEGER,
    "itemnumber" INTEGER,
    "responseno" INTEGER,
    "scanned" BIT NOT NULL,
    "responses" VARCHAR(100) COLLATE NOCASE,
    "score" FLOAT,
    "grade" VARCHAR(1) COLLATE NOCASE,
    "text" VARCHAR(100) COLLATE NOCASE,
    "extrafields" TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "idx_candresps" ON "candresps" ("examno", "version");
CREATE INDEX IF NOT EXISTS "idx_candresps_sheet" ON "candresps" ("examno", "candref", "qnnumber", "sheettype");
CREATE INDEX IF NOT EXISTS "idx_candresps_score" ON "candresps" ("examno", "candref", "qnnumber", "sheettype", "examinerno", "itemnumber", "responseno");

CREATE TABLE IF NOT EXISTS "banks" (
    "filename" VARCHAR(8) COLLATE NOCASE,
    "name" VARCHAR(30) COLLATE NOCASE,
    "description" TEXT COLLATE NOCASE,
    "datadirectory" VARCHAR(100) COLLATE NOCASE,
    "status" SMALLINT,
    "created" DATETIME,
    "createdby" VARCHAR(50) COLLATE NOCASE,
    "changed" DATETIME,
    "changedby" VARCHAR(50) COLLATE NOCASE,
    "audit" VARCHAR(1) COLLATE NOCASE,
    "auditlog" VARCHAR(100) COLLATE NOCASE,
    "keepold" VARCHAR(1) COLLATE NOCASE,
    "qnstyle" SMALLINT,
    "qnnumbering" SMALLINT,
    "itemnumbering" SMALLINT,
    "qnsep" VARCHAR(10) COLLATE NOCASE,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "numitems" INTEGER,
    "correct" FLOAT,
    "incorrect" FLOAT,
    "void" FLOAT,
    "hborder" SMALLINT,
    "qborder" SMALLINT,
    "rborder" SMALLINT,
    "respscore" VARCHAR(250) COLLATE NOCASE,
    "resptext" VARCHAR(250) COLLATE NOCASE,
    "respprint" VARCHAR(1) COLLATE NOCASE,
    "stationscore" VARCHAR(250) COLLATE NOCASE,
    "stationtext" VARCHAR(250) COLLATE NOCASE,
    "stationprint" VARCHAR(1) COLLATE NOCASE,
    "gradescore" VARCHAR(250) COLLATE NOCASE,
    "gradetext" VARCHAR(250) COLLATE NOCASE,
    "gradeprint" VARCHAR(1) COLLATE NOCASE,
    "qnmaxscore" FLOAT,
    "qnweightedscore" FLOAT,
    "qnpassmark" FLOAT,
    "numoptions" INTEGER,
    "importancescore" VARCHAR(250) COLLATE NOCASE,
    "importancetext" VARCHAR(250) COLLATE NOCASE,
    "importancedefault" SMALLINT,
    "configuration" TEXT COLLATE NOCASE,
    "borderlinerating" FLOAT
);
CREATE UNIQUE INDEX IF NOT EXISTS "uq_banks_filename" ON "banks" ("filename");

CREATE TABLE IF NOT EXISTS "manifests" (
    "manifestno" INTEGER NOT NULL,
    "manifestversion" INTEGER NOT NULL,
    "manifestname" VARCHAR(100) COLLATE NOCASE,
    "examdate" DATETIME,
    "description" TEXT COLLATE NOCASE,
    "directory" VARCHAR(100) COLLATE NOCASE,
    "style" SMALLINT,
    "status" SMALLINT,
    "createdate" DATETIME,
    "createdby" VARCHAR(50) COLLATE NOCASE,
    "changedate" DATETIME,
    "changedby" VARCHAR(50) COLLATE NOCASE,
    "comments" TEXT COLLATE NOCASE,
    "noofexams" SMALLINT,
    "noofquestions" SMALLINT,
    "nooftestquestions" SMALLINT
);
CREATE INDEX IF NOT EXISTS "idx_manifests" ON "manifests" ("manifestno", "manifestversion");

CREATE TABLE IF NOT EXISTS "sheets" (
    "id" INTEGER NOT NULL,
    "filetype" SMALLINT NOT NULL,
    "filename" VARCHAR(100) COLLATE NOCASE NOT NULL,
    "description" TEXT COLLATE NOCASE,
    "title" TEXT COLLATE NOCASE,
    "name" TEXT COLLATE NOCASE,
    "decode" TEXT COLLATE NOCASE,
    "image" BLOB,
    "papersize" INTEGER,
    "margintop" INTEGER,
    "marginleft" INTEGER,
    "marginbottom" INTEGER,
    "marginright" INTEGER,
    "omrpos" INTEGER,
    "primaryleft" INTEGER,
    "primarytop" INTEGER,
    "primarytrack" INTEGER,
    "secondarypos" INTEGER,
    "tertiaryacross" INTEGER,
    "tertiarydown" INTEGER,
    "doccode" INTEGER,
    "sheetidlen" INTEGER,
    "candnolen" INTEGER,
    "examinernolen" INTEGER,
    "stationnolen" INTEGER,
    "noofcols" INTEGER,
    "columnwidth" INTEGER,
    "noofspecials" INTEGER,
    "noofquestions" INTEGER,
    "responsesonly" BIT,
    "decodelist" VARCHAR(50) COLLATE NOCASE,
    "scorelist" VARCHAR(250) COLLATE NOCASE,
    "scoretext" VARCHAR(250) COLLATE NOCASE,
    "gradelist" VARCHAR(250) COLLATE NOCASE,
    "gradetext" VARCHAR(250) COLLATE NOCASE,
    "style" SMALLINT,
    "stationheader" BIT,
    "examheader" BIT,
    "feedbackreport" BIT,
    "enhancedscoring" BIT,
    "preprinted" BIT,
    "specialtitle" TEXT COLLATE NOCASE,
    "specialtext" TEXT COLLATE NOCASE,
    "status" INTEGER NOT NULL DEFAULT 0,
    "trackspi" INTEGER NOT NULL DEFAULT 5,
    "markwidth" INTEGER NOT NULL DEFAULT 16,
    "markheight" INTEGER NOT NULL DEFAULT 10,
    "markstyle" INTEGER NOT NULL DEFAULT 1,
    "trackright" BIT NOT NULL DEFAULT 1,
    "primaryaligntrack" INTEGER NOT NULL DEFAULT 0,
    "respoffsetx" INTEGER NOT NULL DEFAULT 5,
    "respoffsety" INTEGER NOT NULL DEFAULT 5,
    CONSTRAINT "pk_sheets" PRIMARY KEY ("id")
);
CREATE INDEX IF NOT EXISTS "idx_sheets_filename" ON "sheets" ("filetype", "filename");

CREATE TABLE IF NOT EXISTS "extrafields" (
    "id" INTEGER NOT NULL,
    "sheetid" INTEGER NOT NULL,
    "name" VARCHAR(100) COLLATE NOCASE NOT NULL,
    "description" TEXT COLLATE NOCASE,
    "type" INTEGER,
    "size" INTEGER,
    "import" BIT,
    "importfield" VARCHAR(100) COLLATE NOCASE,
    "export" BIT,
    "report" BIT,
    "analysis" BIT,
    "bufferpos" INTEGER,
    "bufferlen" INTEGER,
    "minlength" INTEGER,
    "validation" INTEGER,
    CONSTRAINT "pk_extrafields" PRIMARY KEY ("id")
);
CREATE INDEX IF NOT EXISTS "idx_extrafields_sheetid" ON "extrafields" ("sheetid");

CREATE TABLE IF NOT EXISTS "customreports" (
    "id" INTEGER NOT NULL,
    "sheetid" INTEGER NOT NULL,
    "name" VARCHAR(100) COLLATE NOCASE NOT NULL,
    "description" TEXT COLLATE NOCASE,
    "type" INTEGER,
    CONSTRAINT "pk_customreports" PRIMARY KEY ("id")
);
CREATE INDEX IF NOT EXISTS "idx_customreports_sheetid" ON "customreports" ("sheetid");

CREATE TABLE IF NOT EXISTS "areas" (
    "id" INTEGER NOT NULL,
    "sheetid" INTEGER NOT NULL,
    "number" INTEGER NOT NULL,
    "sheet" INTEGER,
    "person" INTEGER,
    "sheettype" INTEGER,
    "name" VARCHAR(100) COLLATE NOCASE,
    "question" BIT,
    "top" SMALLINT,
    "left" SMALLINT,
    "bottom" SMALLINT,
    "right" SMALLINT,
    "bkcolour" INTEGER,
    "frame" SMALLINT,
    "frcolour" INTEGER,
    "kind" SMALLINT,
    "text" BLOB,
    "resptop" SMALLINT,
    "respleft" SMALLINT,
    "respbottom" SMALLINT,
    "respright" SMALLINT,
    "repeat" SMALLINT,
    "extensible" BIT,
    "responseno" SMALLINT,
    CONSTRAINT "pk_areas" PRIMARY KEY ("id")
);
CREATE INDEX IF NOT EXISTS "idx_areas_sheetid" ON "areas" ("sheetid");

CREATE TABLE IF NOT EXISTS "pages" (
    "id" INTEGER NOT NULL,
    "sheetid" INTEGER NOT NULL,
    "pageno" INTEGER NOT NULL,
    "title" VARCHAR(100) COLLATE NOCASE,
    "style" INTEGER,
    "image" BLOB,
    "scorelist" VARCHAR(250) COLLATE NOCASE,
    "scoretext" VARCHAR(250) COLLATE NOCASE,
    "gradelist" VARCHAR(250) COLLATE NOCASE,
    "gradetext" VARCHAR(250) COLLATE NOCASE,
    CONSTRAINT "pk_pages" PRIMARY KEY ("id")
);
CREATE INDEX IF NOT EXISTS "idx_pages_sheetid" ON "pages" ("sheetid");

CREATE TABLE IF NOT EXISTS "examqn" (
    "examno" INTEGER,
    "examqnno" INTEGER,
    "bankname" VARCHAR(8) COLLATE NOCASE,
    "bankqnno" INTEGER,
    "bankitemno" INTEGER,
    "version" INTEGER,
    "style" SMALLINT,
    "title" VARCHAR(100) COLLATE NOCASE,
    "synopsis" TEXT COLLATE NOCASE,
    "testqn" VARCHAR(1) COLLATE NOCASE,
    "exqnno" INTEGER,
    "subtest" VARCHAR(40) COLLATE NOCASE,
    "insubtest" VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "idx_examqn" ON "examqn" ("examno", "version");

CREATE TABLE IF NOT EXISTS "examitem" (
    "examno" INTEGER,
    "examqnno" INTEGER,
    "itemno" INTEGER,
    "version" INTEGER,
    "style" SMALLINT,
    "title" VARCHAR(100) COLLATE NOCASE,
    "subtest" VARCHAR(40) COLLATE NOCASE,
    "testqn" VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS "idx_examitem" ON "examitem" ("examno", "version");

CREATE TABLE IF NOT EXISTS "manifestex" (
    "manifestno" INTEGER NOT NULL,
    "examno" INTEGER NOT NULL,
    "examorder" INTEGER NOT NULL,
    "version" INTEGER NOT NULL,
    "examname" VARCHAR(100) COLLATE NOCASE,
    "examdate" DATETIME,
    "description" TEXT COLLATE NOCASE,
    "style" SMALLINT,
    "noofquestions" SMALLINT,
    "nooftestquestions" SMALLINT
);
CREATE INDEX IF NOT EXISTS "idx_manifestex" ON "manifestex" ("manifestno");

CREATE TABLE IF NOT EXISTS "qn" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "number" INTEGER,
    "version" INTEGER,
    "style" SMALLINT,
    "title" VARCHAR(100) COLLATE NOCASE,
    "synopsis" TEXT COLLATE NOCASE,
    "comments" TEXT COLLATE NOCASE,
    "created" DATETIME,
    "createdby" VARCHAR(50) COLLATE NOCASE,
    "changed" DATETIME,
    "changedby" VARCHAR(50) COLLATE NOCASE,
    "changes" TEXT COLLATE NOCASE,
    "skill" TEXT COLLATE NOCASE,
    "documents" TEXT COLLATE NOCASE,
    "qntime" SMALLINT,
    "status" SMALLINT,
    "userst" SMALLINT,
    "export" SMALLINT,
    "exam" SMALLINT,
    "locked" VARCHAR(1) COLLATE NOCASE,
    "crossref" TEXT COLLATE NOCASE,
    "subject_memo" TEXT COLLATE NOCASE,
    "writercode" TEXT COLLATE NOCASE,
    "accessno" TEXT COLLATE NOCASE,
    "stage2ref" TEXT COLLATE NOCASE,
    "proofreadingqa" TEXT COLLATE NOCASE,
    "syllabusqa" TEXT COLLATE NOCASE,
    "structuralqa" TEXT COLLATE NOCASE,
    "personnel" TEXT COLLATE NOCASE,
    "equipment" TEXT COLLATE NOCASE,
    "course" TEXT COLLATE NOCASE,
    "objective" TEXT COLLATE NOCASE,
    "domain_no" SMALLINT,
    "course_no" SMALLINT,
    "skill_no" SMALLINT,
    "subject_no" SMALLINT,
    "objective_no" SMALLINT,
    "flags" INTEGER
);
CREATE INDEX IF NOT EXISTS "idx_qn" ON "qn" ("bank", "number", "version");

CREATE TABLE IF NOT EXISTS "cat" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "catnumber" INTEGER,
    "catlevel" INTEGER,
    "catorder" INTEGER,
    "parent" INTEGER,
    "description" TEXT COLLATE NOCASE,
    "status" SMALLINT
);

CREATE TABLE IF NOT EXISTS "qncat" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "qnversion" INTEGER,
    "catnumber" INTEGER,
    "itemnumber" INTEGER
);

CREATE TABLE IF NOT EXISTS "qnqn" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber1" INTEGER,
    "qnversion1" INTEGER,
    "qnnumber2" INTEGER,
    "link" SMALLINT
);

CREATE TABLE IF NOT EXISTS "kwd" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "qnversion" INTEGER,
    "keyword" VARCHAR(50) COLLATE NOCASE,
    "itemnumber" INTEGER
);

CREATE TABLE IF NOT EXISTS "sca" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "answer" SMALLINT,
    "text" BLOB,
    "itemstyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "correct" FLOAT,
    "incorrect" FLOAT,
    "void" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "columns" SMALLINT,
    "layout" SMALLINT,
    "passmark" FLOAT,
    "ebelscore" FLOAT,
    "cctscore" FLOAT
);

CREATE TABLE IF NOT EXISTS "scait" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "itemnumber" SMALLINT,
    "text" BLOB,
    "score" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "hottop" SMALLINT,
    "hotleft" SMALLINT,
    "hotbottom" SMALLINT,
    "hotright" SMALLINT,
    "image" BLOB,
    "status" SMALLINT
);

CREATE TABLE IF NOT EXISTS "scast" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "testdate" DATETIME,
    "testname" VARCHAR(100) COLLATE NOCASE,
    "correct" SMALLINT,
    "cands" INTEGER,
    "mean" FLOAT,
    "stddev" FLOAT,
    "testpcmean" FLOAT,
    "itemdisc" FLOAT,
    "pointbiser" FLOAT,
    "facility" FLOAT,
    "pentile1" FLOAT,
    "pentile2" FLOAT,
    "pentile3" FLOAT,
    "pentile4" FLOAT,
    "pentile5" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "scaitst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "itemnumber" INTEGER,
    "cands" INTEGER,
    "thisresp" INTEGER,
    "topthird" INTEGER,
    "midthird" INTEGER,
    "lowthird" INTEGER,
    "testmean" FLOAT,
    "testpcmean" FLOAT,
    "itemdisc" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "mtf" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "text" BLOB,
    "itemstyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "correct" FLOAT,
    "incorrect" FLOAT,
    "void" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "columns" SMALLINT,
    "layout" SMALLINT,
    "passmark" FLOAT,
    "ebelscore" FLOAT,
    "cctscore" FLOAT
);

CREATE TABLE IF NOT EXISTS "mtfit" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "itemnumber" SMALLINT,
    "text" BLOB,
    "score" FLOAT,
    "answer" SMALLINT,
    "correct" FLOAT,
    "incorrect" FLOAT,
    "void" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "status" SMALLINT
);

CREATE TABLE IF NOT EXISTS "mtfst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "testdate" DATETIME,
    "testname" VARCHAR(100) COLLATE NOCASE,
    "cands" INTEGER,
    "mean" FLOAT,
    "stddev" FLOAT,
    "qncorr" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "mtfitst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "itemnumber" INTEGER,
    "cands" INTEGER,
    "correct" SMALLINT,
    "candsmulti" INTEGER,
    "candsblank" INTEGER,
    "candsdontknow" INTEGER,
    "candsfalse" INTEGER,
    "candstrue" INTEGER,
    "topthirdright" INTEGER,
    "midthirdright" INTEGER,
    "lowthirdright" INTEGER,
    "topthirdwrong" INTEGER,
    "midthirdwrong" INTEGER,
    "lowthirdwrong" INTEGER,
    "topthirdvoid" INTEGER,
    "midthirdvoid" INTEGER,
    "lowthirdvoid" INTEGER,
    "testmeanright" FLOAT,
    "testmeanwrong" FLOAT,
    "testmeanvoid" FLOAT,
    "itemdisc" FLOAT,
    "pointbiser" FLOAT,
    "facility" FLOAT,
    "pentile1" FLOAT,
    "pentile2" FLOAT,
    "pentile3" FLOAT,
    "pentile4" FLOAT,
    "pentile5" FLOAT,
    "testpcmeandk" FLOAT,
    "testpcmeanfalse" FLOAT,
    "testpcmeantrue" FLOAT,
    "itemdiscdk" FLOAT,
    "itemdiscfalse" FLOAT,
    "itemdisctrue" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "stf" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "text" BLOB,
    "itemstyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "correct" FLOAT,
    "incorrect" FLOAT,
    "void" FLOAT,
    "answer" SMALLINT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "columns" SMALLINT,
    "layout" SMALLINT,
    "passmark" FLOAT,
    "ebelscore" FLOAT,
    "cctscore" FLOAT
);

CREATE TABLE IF NOT EXISTS "stfst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "testdate" DATETIME,
    "testname" VARCHAR(100) COLLATE NOCASE,
    "cands" INTEGER,
    "mean" FLOAT,
    "stddev" FLOAT,
    "correct" SMALLINT,
    "candsmulti" INTEGER,
    "candsblank" INTEGER,
    "candsdontknow" INTEGER,
    "candsfalse" INTEGER,
    "candstrue" INTEGER,
    "topthirdright" INTEGER,
    "midthirdright" INTEGER,
    "lowthirdright" INTEGER,
    "topthirdwrong" INTEGER,
    "midthirdwrong" INTEGER,
    "lowthirdwrong" INTEGER,
    "topthirdvoid" INTEGER,
    "midthirdvoid" INTEGER,
    "lowthirdvoid" INTEGER,
    "testmeanright" FLOAT,
    "testmeanwrong" FLOAT,
    "testmeanvoid" FLOAT,
    "itemdisc" FLOAT,
    "pointbiser" FLOAT,
    "facility" FLOAT,
    "pentile1" FLOAT,
    "pentile2" FLOAT,
    "pentile3" FLOAT,
    "pentile4" FLOAT,
    "pentile5" FLOAT,
    "testpcmeandk" FLOAT,
    "testpcmeanfalse" FLOAT,
    "testpcmeantrue" FLOAT,
    "itemdiscdk" FLOAT,
    "itemdiscfalse" FLOAT,
    "itemdisctrue" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "em" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "text" BLOB,
    "itemstyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "columns" SMALLINT,
    "layout" SMALLINT
);

CREATE TABLE IF NOT EXISTS "emit" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "itemnumber" SMALLINT,
    "text" BLOB,
    "score" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "answer" SMALLINT,
    "correct" FLOAT,
    "incorrect" FLOAT,
    "void" FLOAT,
    "status" SMALLINT,
    "passmark" FLOAT,
    "ebelscore" FLOAT,
    "cctscore" FLOAT
);

CREATE TABLE IF NOT EXISTS "emresp" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "itemnumber" SMALLINT,
    "responseno" SMALLINT,
    "correct" SMALLINT,
    "marked" FLOAT,
    "notmarked" FLOAT
);

CREATE TABLE IF NOT EXISTS "emop" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "optnumber" SMALLINT,
    "text" BLOB
);

CREATE TABLE IF NOT EXISTS "emst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "testdate" DATETIME,
    "testname" VARCHAR(100) COLLATE NOCASE,
    "cands" INTEGER,
    "mean" FLOAT,
    "stddev" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "emitst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "itemnumber" INTEGER,
    "cands" INTEGER,
    "correct" SMALLINT,
    "itemdisc" FLOAT,
    "pointbiser" FLOAT,
    "facility" FLOAT,
    "pentile1" FLOAT,
    "pentile2" FLOAT,
    "pentile3" FLOAT,
    "pentile4" FLOAT,
    "pentile5" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "emopst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "itemnumber" INTEGER,
    "optnumber" INTEGER,
    "cands" INTEGER,
    "thisresp" INTEGER,
    "topthird" INTEGER,
    "midthird" INTEGER,
    "lowthird" INTEGER,
    "testmean" FLOAT,
    "testpcmean" FLOAT,
    "itemdisc" FLOAT,
    "correct" VARCHAR(1) COLLATE NOCASE,
    "marked" FLOAT,
    "notmarked" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "swa" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "text" BLOB,
    "itemstyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "maxscore" FLOAT,
    "passmark" FLOAT,
    "ebelscore" FLOAT,
    "cctscore" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "answer" TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "swast" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "testdate" DATETIME,
    "testname" VARCHAR(100) COLLATE NOCASE,
    "correct" SMALLINT,
    "cands" INTEGER,
    "mean" FLOAT,
    "passed" INTEGER,
    "facility" FLOAT,
    "stddev" FLOAT,
    "corrcoeff" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "essay" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "text" BLOB,
    "itemstyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "maxscore" FLOAT,
    "passmark" FLOAT,
    "ebelscore" FLOAT,
    "cctscore" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB
);

CREATE TABLE IF NOT EXISTS "essayit" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "itemnumber" SMALLINT,
    "text" BLOB,
    "score" FLOAT,
    "answer" TEXT COLLATE NOCASE,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "status" SMALLINT
);

CREATE TABLE IF NOT EXISTS "essayst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "testdate" DATETIME,
    "testname" VARCHAR(100) COLLATE NOCASE,
    "correct" SMALLINT,
    "cands" INTEGER,
    "mean" FLOAT,
    "passed" INTEGER,
    "facility" FLOAT,
    "stddev" FLOAT,
    "corrcoeff" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "essayitst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER,
    "itemnumber" INTEGER,
    "cands" INTEGER,
    "facility" FLOAT,
    "mean" FLOAT,
    "stddev" FLOAT,
    "corrcoeff" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "osce" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE REFERENCES "banks" ("filename") ON DELETE CASCADE ON UPDATE CASCADE,
    "examno" INTEGER,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" SMALLINT,
    "text" BLOB,
    "itemstyle" SMALLINT,
    "itemsep" VARCHAR(10) COLLATE NOCASE,
    "stnstyle" SMALLINT,
    "maxscore" FLOAT,
    "weightedscore" FLOAT,
    "passmark" FLOAT,
    "doublestn" VARCHAR(1) COLLATE NOCASE,
    "hborder" SMALLINT,
    "stnscore" VARCHAR(250) COLLATE NOCASE,
    "stntext" VARCHAR(250) COLLATE NOCASE,
    "printstn" VARCHAR(1) COLLATE NOCASE,
    "gradescore" VARCHAR(250) COLLATE NOCASE,
    "gradetext" VARCHAR(250) COLLATE NOCASE,
    "printgrade" VARCHAR(1) COLLATE NOCASE,
    "respnumb" SMALLINT,
    "respsep" VARCHAR(50) COLLATE NOCASE,
    "qborder" SMALLINT,
    "rborder" SMALLINT,
    "respscore" VARCHAR(250) COLLATE NOCASE,
    "resptext" VARCHAR(250) COLLATE NOCASE,
    "printresp" VARCHAR(1) COLLATE NOCASE,
    "qnmaxscore" FLOAT,
    "qnweightedscore" FLOAT,
    "qnpassmark" FLOAT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "shorttitle" VARCHAR(50) COLLATE NOCASE,
    "examiner" BLOB,
    "roleplayer" BLOB,
    "personnel" TEXT COLLATE NOCASE,
    "equipment" TEXT COLLATE NOCASE,
    "bonusmarks" FLOAT,
    "hline" SMALLINT,
    "hwidth" SMALLINT,
    "rline" SMALLINT,
    "rwidth" SMALLINT,
    "tickbox" VARCHAR(1) COLLATE NOCASE,
    "tickboxheader" TEXT COLLATE NOCASE,
    "tickboxrp" VARCHAR(1) COLLATE NOCASE,
    "tickboxheaderrp" TEXT COLLATE NOCASE,
    "importancescore" VARCHAR(250) COLLATE NOCASE,
    "importancetext" VARCHAR(250) COLLATE NOCASE,
    "importancedefault" SMALLINT,
    "course" TEXT COLLATE NOCASE,
    "objective" TEXT COLLATE NOCASE,
    "domain_no" SMALLINT,
    "course_no" SMALLINT,
    "skill_no" SMALLINT,
    "subject_no" SMALLINT,
    "objective_no" SMALLINT,
    "predicted" FLOAT,
    "marker" VARCHAR(1) COLLATE NOCASE,
    "passmarkusesgrade" VARCHAR(1) COLLATE NOCASE,
    "ebelscore" FLOAT,
    "cctscore" FLOAT,
    "linkedstn" VARCHAR(1) COLLATE NOCASE,
    "printmap" SMALLINT,
    "bankname" VARCHAR(8) COLLATE NOCASE,
    "banknumber" INTEGER,
    "createdby" VARCHAR(50) COLLATE NOCASE,
    "changedby" VARCHAR(50) COLLATE NOCASE,
    "changed" DATETIME,
    "comments" TEXT COLLATE NOCASE,
    "created" DATETIME,
    "documents" TEXT COLLATE NOCASE,
    "number" VARCHAR(50) COLLATE NOCASE,
    "skill" VARCHAR(100) COLLATE NOCASE,
    "stntime" INTEGER,
    "subject_memo" TEXT COLLATE NOCASE,
    "synopsis" TEXT COLLATE NOCASE,
    "title" VARCHAR(100) COLLATE NOCASE,
    "category" INTEGER,
    "borderlinerating" FLOAT
);
CREATE INDEX IF NOT EXISTS "idx_osce" ON "osce" ("bank", "qnnumber", "version", "language");
CREATE INDEX IF NOT EXISTS "idx_osce_examno" ON "osce" ("examno", "qnnumber", "version");

CREATE TABLE IF NOT EXISTS "osceit" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE REFERENCES "banks" ("filename") ON DELETE CASCADE ON UPDATE CASCADE,
    "examno" INTEGER,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" INTEGER,
    "itemnumber" INTEGER,
    "text" BLOB,
    "score" FLOAT,
    "border" SMALLINT,
    "maxscore" FLOAT,
    "weightedscore" FLOAT,
    "passmark" FLOAT,
    "boxsize" SMALLINT,
    "respborder" SMALLINT,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "status" SMALLINT,
    "borderline" SMALLINT,
    "borderwidth" SMALLINT,
    "bonusmarks" FLOAT,
    "rline" SMALLINT,
    "rwidth" SMALLINT,
    "gradetext" VARCHAR(250) COLLATE NOCASE,
    "gradescore" VARCHAR(250) COLLATE NOCASE,
    "notickbox" VARCHAR(1) COLLATE NOCASE,
    "topic" SMALLINT
);
CREATE INDEX IF NOT EXISTS "idx_osceit" ON "osceit" ("bank", "qnnumber", "version", "language");
CREATE INDEX IF NOT EXISTS "idx_osceit_examno" ON "osceit" ("examno", "qnnumber", "version", "language");

CREATE TABLE IF NOT EXISTS "osceresp" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE REFERENCES "banks" ("filename") ON DELETE CASCADE ON UPDATE CASCADE,
    "examno" INTEGER,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "language" INTEGER,
    "itemnumber" INTEGER,
    "responseno" INTEGER,
    "text" BLOB,
    "feedback" BLOB,
    "negfeedback" BLOB,
    "scorelist" VARCHAR(250) COLLATE NOCASE,
    "textlist" VARCHAR(250) COLLATE NOCASE,
    "printtext" VARCHAR(1) COLLATE NOCASE,
    "borderstyle" SMALLINT,
    "esspos" VARCHAR(1) COLLATE NOCASE,
    "essneg" VARCHAR(1) COLLATE NOCASE,
    "boxsize" SMALLINT,
    "borderline" SMALLINT,
    "borderwidth" SMALLINT,
    "multimark" VARCHAR(1) COLLATE NOCASE,
    "takelast" VARCHAR(1) COLLATE NOCASE,
    "initialscore" FLOAT,
    "threshold" FLOAT,
    "kind" SMALLINT,
    "importance" SMALLINT,
    "firstresp" SMALLINT,
    "lastresp" SMALLINT,
    "pageno" SMALLINT,
    "predefined" BIT,
    "scoring" INTEGER
);
CREATE INDEX IF NOT EXISTS "idx_osceresp" ON "osceresp" ("bank", "qnnumber", "version", "language", "itemnumber", "responseno");
CREATE INDEX IF NOT EXISTS "idx_osceresp_examno" ON "osceresp" ("examno", "qnnumber", "version", "language", "itemnumber");

CREATE TABLE IF NOT EXISTS "oscest" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE REFERENCES "banks" ("filename") ON DELETE CASCADE ON UPDATE CASCADE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER NOT NULL,
    "testdate" DATETIME,
    "testname" VARCHAR(100) COLLATE NOCASE,
    "cands" INTEGER,
    "passed" INTEGER,
    "mean" FLOAT,
    "facility" FLOAT,
    "stddev" FLOAT,
    "corrcoeff" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE,
    "passmark" FLOAT
);
CREATE INDEX IF NOT EXISTS "idx_oscest" ON "oscest" ("bank", "qnnumber", "version", "testno");

CREATE TABLE IF NOT EXISTS "osceitst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE REFERENCES "banks" ("filename") ON DELETE CASCADE ON UPDATE CASCADE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER NOT NULL,
    "itemnumber" INTEGER NOT NULL,
    "cands" INTEGER,
    "passed" INTEGER,
    "mean" FLOAT,
    "facility" FLOAT,
    "stddev" FLOAT,
    "corrcoeff" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE,
    "sheetno" INTEGER
);
CREATE INDEX IF NOT EXISTS "idx_osceitst" ON "osceitst" ("bank", "qnnumber", "version", "testno");

CREATE TABLE IF NOT EXISTS "oscerespst" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE REFERENCES "banks" ("filename") ON DELETE CASCADE ON UPDATE CASCADE,
    "qnnumber" INTEGER,
    "version" INTEGER,
    "testno" INTEGER NOT NULL,
    "itemnumber" INTEGER NOT NULL,
    "respnumber" INTEGER NOT NULL,
    "cands" INTEGER,
    "passed" INTEGER,
    "mean" FLOAT,
    "facility" FLOAT,
    "stddev" FLOAT,
    "corrcoeff" FLOAT,
    "testqnno" INTEGER,
    "subject" VARCHAR(100) COLLATE NOCASE,
    "filter" VARCHAR(100) COLLATE NOCASE,
    "sheetno" INTEGER
);
CREATE INDEX IF NOT EXISTS "idx_oscerespst" ON "oscerespst" ("bank", "qnnumber", "version", "testno", "itemnumber");

CREATE TABLE IF NOT EXISTS "objective" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "number" INTEGER,
    "description" VARCHAR(250) COLLATE NOCASE,
    "objlevel" INTEGER,
    "parent" INTEGER,
    "percent" FLOAT,
    "weight" INTEGER,
    "deleted" VARCHAR(1) COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS "qnobjective" (
    "id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "bank" VARCHAR(8) COLLATE NOCASE,
    "qnnumber" INTEGER,
    "qnversion" INTEGER,
    "itemnumber" INTEGER,
    "courseref" INTEGER,
    "objlevel" INTEGER,
    "objnumber" INTEGER
);

CREATE TABLE IF NOT EXISTS "locks" (
    "type" VARCHAR(64) COLLATE NOCASE NOT NULL,
    "object" VARCHAR(64) COLLATE NOCASE NOT NULL,
    "lockedby" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "lockedon" DATETIME NOT NULL,
    "lockkey" VARCHAR(40) COLLATE NOCASE,
    CONSTRAINT "pk_locks" PRIMARY KEY ("type", "object")
);

INSERT INTO "admin" ("username", "password", "level", "description", "status", "changedby", "changeddate", "expirycycle", "expirydate",
    "edituser", "createbank", "viewbank", "modifybank", "deletebank", "createqn", "viewqn", "modifyqn", "deleteqn",
    "createexam", "viewexam", "modifyexam", "deleteexam", "master", "logincount", "configuration", "backup")
SELECT 'Administrator', NULL, 4, 'Administrator', NULL, 'Administrator', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), 30, strftime('%Y-%m-%d %H:%M:%f', min(date(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), 'start of month', '+1 months', '+' || (CAST(strftime('%d', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')) AS INTEGER) - 1) || ' days'), date(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), 'start of month', '+2 months', '-1 day')) || ' ' || strftime('%H:%M:%f', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))),
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM "admin");
