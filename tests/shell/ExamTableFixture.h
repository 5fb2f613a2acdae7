#pragma once

#include <memory>

#include <QString>

#include "data/twTable.h"
#include "model/ModelDefs.h"
#include "tests/model/ModelSessionFixture.h"

// The session connected on each dialect with the examinations table open, as the examination list and its dialogs
// see it.
class TExamTableTest : public TModelSessionTest
{
protected:
    void SetUpDatabase() override;
    void TearDown() override;

    // Saves a new examination row of the number, status and name.
    void SaveExam(int examNo, TExamStatus status, const QString& name);

    std::unique_ptr<TtwTable> FExams;
};
