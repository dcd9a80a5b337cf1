#pragma once
#include <QString>

// tevaka-bench durability --kills N: a child process saves passages and
// favourite marks through the user data module and reports each save once
// the call returned; the parent kills it with SIGKILL at a random moment and
// checks that every reported save is in the database. Works on a scratch
// user database in a temporary folder, never on the reader's own.
int BenchDurability(int kills);
// The child's side: saves until killed (folder: the scratch program folder).
int DurabilityChild(const QString &folder, const QString &run);
