#pragma once

#include <QString>

#include <set>
#include <string>

class QWidget;

namespace tamcal {
class UserPrompt;
}

// Merges every conflict copy that a sync tool left beside the profile, but
// those in `leftAlone`. A copy with days whose texts differ is shown in
// frmMerge first; the person is told what became of each copy. A copy that
// stays beside the profile (put off, unreadable, not moved) joins `leftAlone`,
// so that it is not asked about again in this run. True when the profile
// changed.
bool mergeConflictCopiesShown(QWidget *owner, tamcal::UserPrompt &prompt,
                              std::set<std::string> &leftAlone);

// The same merge from a file the person chose: another profile or safety copy,
// a jrnl JSON export, or TamCal's own text or JSON export. True when the
// profile changed.
bool importDiaryFile(const QString &path, QWidget *owner, tamcal::UserPrompt &prompt);
