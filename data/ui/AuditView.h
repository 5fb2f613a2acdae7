#pragma once

class QWidget;
class TAudit;

// Shows the audit log (or one examination's) in the text viewer, newest first, with Print; nothing without a
// connection.
void ViewAuditLog(const TAudit& audit, QWidget* parent = nullptr);
