#pragma once

#include <memory>

#include <QString>

#include "model/ClientDef.h"
#include "model/ModelDefs.h"
#include "model/TopicList.h"

// An examination: its identity, its topics and its client definition.
class TOSCE final
{
public:
    TOSCE();
    TOSCE(const TOSCE&) = delete;
    TOSCE& operator=(const TOSCE&) = delete;

    int fExamNo = 0;
    QString fName;
    // The examination's name as used in file names.
    QString fFileName;
    TOSCEStyle fStyle = osNone;
    TTopicList fTopics;
    std::unique_ptr<TClientDef> fClientDef;
};
