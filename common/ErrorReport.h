#pragma once
#include <QString>

// The general error report: errors that no window handles itself (a database
// that fails while the tree or a text is read) reach the reader as a message
// box with the error's text, instead of an empty tree or a blank page.
void ShowErrorReport(const QString &text);
