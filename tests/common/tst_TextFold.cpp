/*
 * Checks FoldText with a table of inputs and expected outputs. Each row expects lower case with
 * diacritics dropped, from Pali, Vietnamese and French, including decomposed input. Hyphens,
 * characters outside the BMP and the empty string must pass through unchanged.
 */
#include "common/TextFold.h"

#include <QTest>

class tst_TextFold : public QObject
{
    Q_OBJECT
private slots:
    void fold_data();
    void fold();
};

void tst_TextFold::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii upper") << "MettaSutta" << "mettasutta";
    QTest::newRow("pali long vowels") << "Nibbāna" << "nibbana";
    QTest::newRow("pali niggahita dot above") << "Evaṁ me sutaṁ" << "evam me sutam";
    QTest::newRow("pali niggahita dot below") << "evaṃ" << "evam";
    QTest::newRow("pali retroflex and ñ") << "Ṭhāna Ñāṇa ḷ" << "thana nana l";
    QTest::newRow("vietnamese stacked marks") << "Niết Bàn" << "niet ban";
    QTest::newRow("vietnamese horn and breve") << "Ưu Bà Tắc" << "uu ba tac";
    QTest::newRow("d with stroke") << "Đức đạo" << "duc dao";
    // The macron here is a separate combining mark after "a", so folding must drop it as well as
    // precomposed letters.
    QTest::newRow("decomposed input") << QString::fromUtf8("Nibba\u0304na") << "nibbana";
    QTest::newRow("hyphen kept") << "Niết-bàn" << "niet-ban";
    QTest::newRow("french") << "Élève à Noël" << "eleve a noel";
    // A character outside the BMP is stored as a surrogate pair and must come back unchanged.
    QTest::newRow("outside the BMP kept") << QString::fromUtf8("a\U0001D400b") << QString::fromUtf8("a\U0001D400b");
    QTest::newRow("empty") << "" << "";
}

void tst_TextFold::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(FoldText(text), folded);
}

// No QApplication is created, since FoldText needs no event loop.
QTEST_APPLESS_MAIN(tst_TextFold)
#include "tst_TextFold.moc"
