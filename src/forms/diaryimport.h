#pragma once

#include <QString>

class QWidget;

namespace tamcal {
class UserPrompt;
}

// Merges every conflict copy that a sync tool left beside the profile. A copy
// with days whose texts differ is shown in frmMerge first; the person is told
// what became of each copy. True when the profile changed.
bool mergeConflictCopiesShown(QWidget *owner, tamcal::UserPrompt &prompt);

// The same merge from a file the person chose: another profile or safety copy,
// a jrnl JSON export, or TamCal's own text or JSON export. True when the
// profile changed.
bool importDiaryFile(const QString &path, QWidget *owner, tamcal::UserPrompt &prompt);
