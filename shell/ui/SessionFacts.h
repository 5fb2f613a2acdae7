#pragma once

#include <memory>

#include <QString>

#include "data/ExamAudit.h"
#include "data/User.h"

class TExamSettings;

// What the windows read of the session, with the defaults a window shows when no session exists (in tests that
// open a window on its own).
const TExamSettings& SessionTerms();
QString SessionUserName();
// Writes the line into the session's audit log when auditing is on; nothing without a session.
void SessionAudit(const QString& text, int examNo);
// The session's writer for the entries a save writes inside its transaction (TAuditBatch); nullptr when auditing is
// off or without a session.
std::unique_ptr<TExamAudit> SessionSaveAudit(int examNo);
TUserPrivs SessionPrivileges();
// The logged-on user may change stations (always when no log-on is asked).
bool SessionMayModifyStations();
