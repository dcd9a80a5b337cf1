#include "DictionarySchema.h"
#include "data/DictionaryDM.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DictionarySchema {

QStringList Statements()
{
    // Word parameters are as wide as a UTF-8 connection can bind, so a long
    // selection sent by the reader is simply no headword instead of a
    // truncation error.
    const QString word = QStringLiteral("VARCHAR(%1)").arg(TfrmDictionaryDM::kWordParamWidth);
    return {
        "CREATE TABLE DICT_ENTRY (DICT_TYPE INTEGER NOT NULL, WORD_NAME VARCHAR(63) NOT NULL, SORT_NO INTEGER NOT NULL,"
        " WORD_TEXT VARCHAR(8000), WORD_BLOB BLOB SUB_TYPE TEXT,"
        " CONSTRAINT PK_DICT_ENTRY PRIMARY KEY (DICT_TYPE, WORD_NAME))",
        // The primary key orders each dictionary's headwords: prefix searches
        // read only the matching range of it.
        "CREATE UNIQUE INDEX UX_DICT_ENTRY_SORT ON DICT_ENTRY (DICT_TYPE, SORT_NO)",
        // The headword test also accepts the headword in capitals.
        "CREATE INDEX IX_DICT_ENTRY_UPPER ON DICT_ENTRY COMPUTED BY (UPPER(WORD_NAME))",
        // Headwords in the file's order. With a prefix, only those that start
        // with A_PREFIX or A_PREFIX_2 (as "starting with" compares): the same rows
        // as filtering the plain list. The plan marks the matching rows from the
        // primary key's prefix ranges (index pages only), then walks the sort
        // index in order and reads just the marked rows: the first rows come at
        // once even when the prefix matches twenty thousand headwords, where
        // sorting the matches first would take a tenth of a second.
        "CREATE PROCEDURE SP_GET_LIST_WORDS (A_DICT INTEGER, A_PREFIX " + word + " = NULL, A_PREFIX_2 " + word
            + " = NULL) RETURNS (WORD_NAME VARCHAR(63), DICT_TYPE INTEGER) AS "
              "BEGIN "
              "  IF (A_PREFIX IS NULL AND A_PREFIX_2 IS NULL) THEN "
              "    FOR SELECT E.WORD_NAME, E.DICT_TYPE FROM DICT_ENTRY E WHERE E.DICT_TYPE = :A_DICT ORDER BY E.SORT_NO "
              "        INTO :WORD_NAME, :DICT_TYPE DO SUSPEND; "
              "  ELSE "
              "    FOR SELECT E.WORD_NAME, E.DICT_TYPE FROM DICT_ENTRY E WHERE E.DICT_TYPE = :A_DICT "
              "        AND (E.WORD_NAME STARTING WITH :A_PREFIX OR E.WORD_NAME STARTING WITH :A_PREFIX_2) "
              "        PLAN (E ORDER UX_DICT_ENTRY_SORT INDEX (PK_DICT_ENTRY, PK_DICT_ENTRY)) ORDER BY E.SORT_NO "
              "        INTO :WORD_NAME, :DICT_TYPE DO SUSPEND; "
              "END",
        // One row: RESULT 1 when A_WORD is a headword exactly or a headword in
        // capitals (the window sends some words upper-cased), else 0. Blanks are
        // not padded away: "mano " is no headword.
        "CREATE PROCEDURE SP_CHECK_WORD (TYPE_DICT INTEGER, A_WORD " + word + ") RETURNS (RESULT SMALLINT) AS "
            "BEGIN "
            "  RESULT = 0; "
            "  IF (CHAR_LENGTH(A_WORD) <= 63) THEN "
            "    IF (EXISTS(SELECT 1 FROM DICT_ENTRY E WHERE E.DICT_TYPE = :TYPE_DICT AND E.WORD_NAME = :A_WORD "
            "          AND CHAR_LENGTH(E.WORD_NAME) = CHAR_LENGTH(:A_WORD)) "
            "        OR EXISTS(SELECT 1 FROM DICT_ENTRY E WHERE UPPER(E.WORD_NAME) = :A_WORD "
            "          AND E.DICT_TYPE = :TYPE_DICT AND CHAR_LENGTH(E.WORD_NAME) = CHAR_LENGTH(:A_WORD))) THEN "
            "      RESULT = 1; "
            "  SUSPEND; "
            "END",
        // The entry; with MULTI_DICT the same headword of the third-language dictionary is appended after a
        // '#' line naming it, and also returned alone in WORD_CONTENT_2.
        "CREATE PROCEDURE SP_GET_WORD_CONTENT (DICT_TYPE INTEGER, WORD_NAME " + word + ", MULTI_DICT INTEGER) "
            "RETURNS (WORD_CONTENT BLOB SUB_TYPE TEXT, WORD_CONTENT_2 BLOB SUB_TYPE TEXT) AS "
            "DECLARE OTHER INTEGER; "
            "DECLARE OTHER_NAME VARCHAR(40); "
            "BEGIN "
            "  WORD_CONTENT = NULL; WORD_CONTENT_2 = NULL; "
            "  IF (CHAR_LENGTH(:WORD_NAME) <= 63) THEN "
            "  BEGIN "
            "    SELECT COALESCE(E.WORD_BLOB, E.WORD_TEXT) FROM DICT_ENTRY E WHERE E.DICT_TYPE = :DICT_TYPE AND E.WORD_NAME = :WORD_NAME "
            "      INTO :WORD_CONTENT; "
            "    IF (COALESCE(:MULTI_DICT, 0) <> 0) THEN "
            "    BEGIN "
            "      OTHER = CASE :DICT_TYPE WHEN 1 THEN 7 WHEN 2 THEN 6 WHEN 5 THEN 8 WHEN 6 THEN 2 WHEN 7 THEN 1 "
            "                              WHEN 8 THEN 5 ELSE 0 END; "
            "      OTHER_NAME = CASE OTHER WHEN 1 THEN 'Anh - Việt' WHEN 2 THEN 'Việt - Anh' WHEN 5 THEN 'Pāli - Việt' "
            "                   WHEN 6 THEN 'Việt - Pāli' WHEN 7 THEN 'Anh - Pāli' WHEN 8 THEN 'Pāli - Anh' END; "
            "      SELECT COALESCE(E.WORD_BLOB, E.WORD_TEXT) FROM DICT_ENTRY E WHERE E.DICT_TYPE = :OTHER AND E.WORD_NAME = :WORD_NAME "
            "        INTO :WORD_CONTENT_2; "
            "      IF (WORD_CONTENT_2 IS NOT NULL) THEN "
            "        WORD_CONTENT = COALESCE(WORD_CONTENT || ASCII_CHAR(13) || ASCII_CHAR(10), '') || '#' || OTHER_NAME "
            "                       || ASCII_CHAR(13) || ASCII_CHAR(10) || WORD_CONTENT_2; "
            "    END "
            "  END "
            "  SUSPEND; "
            "END",
    };
}

bool Create(QSqlDatabase &db, QString *error)
{
    for (const QString &sql : Statements()) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace DictionarySchema
