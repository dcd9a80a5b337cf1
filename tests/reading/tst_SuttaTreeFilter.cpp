/*
 * Checks the static helpers behind the sutta tree and its filter, with no window or database:
 * which name language the filter reads, how typed text matches a name, how a typed sutta reference
 * relates to a stored uid, the favourite code of a row and the number column's text. Every test
 * except numberText is data-driven and compares one helper call per row with the expected value.
 */
#include "reading/SuttaTree.h"
#include "reading/SuttaReference.h"
#include "reading/SuttaTreeModel.h"

#include <QtTest>

class TestSuttaTreeFilter : public QObject
{
    Q_OBJECT
private slots:
    void filterLanguage_data();
    void filterLanguage();
    void nameMatches_data();
    void nameMatches();
    void reference_data();
    void reference();
    void favSutta_data();
    void favSutta();
    void numberText();
};

void TestSuttaTreeFilter::filterLanguage_data()
{
    QTest::addColumn<bool>("pal");
    QTest::addColumn<bool>("vie");
    QTest::addColumn<bool>("eng");
    QTest::addColumn<int>("expected");
    // The first language shown wins, in the order Pali (0), Vietnamese (1), English (2); with none
    // shown the result is -1.
    QTest::newRow("Pali alone") << true << false << false << 0;
    QTest::newRow("Pali beside Vietnamese") << true << true << false << 0;
    QTest::newRow("Pali beside English") << true << false << true << 0;
    QTest::newRow("Vietnamese") << false << true << false << 1;
    QTest::newRow("Vietnamese beside English") << false << true << true << 1;
    QTest::newRow("English") << false << false << true << 2;
    QTest::newRow("none shown") << false << false << false << -1;
}

void TestSuttaTreeFilter::filterLanguage()
{
    QFETCH(bool, pal);
    QFETCH(bool, vie);
    QFETCH(bool, eng);
    QFETCH(int, expected);
    QCOMPARE(TSuttaTree::FilterLanguage(pal, vie, eng), expected);
}

void TestSuttaTreeFilter::nameMatches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("expected");
    // Names are built from UTF-8 so marked letters compare as text.
    const auto u = [](const char *s) { return QString::fromUtf8(s); };
    QTest::newRow("contained, case ignored") << u("Kinh Phạm Võng") << u("KINH") << true;
    QTest::newRow("not contained") << u("Kinh Phạm Võng") << u("sa môn") << false;
    // ph_m matches Phạm with _ standing for ạ; p_m fails because one _ cannot cover two letters.
    QTest::newRow("underscore is one letter") << u("Kinh Phạm Võng") << u("ph_m") << true;
    QTest::newRow("underscore is not two") << u("Kinh Phạm Võng") << u("p_m") << false;
    QTest::newRow("percent is any run") << u("Kinh Sa Môn Quả") << u("sa%quả") << true;
    QTest::newRow("percent keeps the order") << u("Kinh Sa Môn Quả") << u("quả%sa") << false;
    // a%ac matches aab aac only if % gives up its shortest choice and stretches to the final ac.
    QTest::newRow("percent backtracks") << u("aab aac") << u("a%ac") << true;
    QTest::newRow("folded Pali") << u("Mettasutta") << u("metta") << true;
    QTest::newRow("typed without marks") << u("Brahmajālasutta") << u("brahmajala") << true;
    QTest::newRow("marks on both sides") << u("Ambaṭṭhasutta") << u("AMBAṬṬHA") << true;
    QTest::newRow("Vietnamese without tones") << u("Kinh Đại Niệm Xứ") << u("dai niem xu") << true;
    // Folding maps đ to d and drops marks on both sides but changes no other letter, so su never
    // matches xu.
    QTest::newRow("d for đ") << u("Kinh Đại Niệm Xứ") << u("đại") << true;
    QTest::newRow("folding is no spelling fix") << u("Kinh Đại Niệm Xứ") << u("dai niem su") << false;
    // TrimFilter strips leading and trailing blanks and control characters, here a tab, \x01, CR
    // and LF, but keeps inner blanks, so a doubled blank no longer matches a single one.
    QTest::newRow("blanks and controls trimmed") << u("Brahmajālasutta") << TSuttaTree::TrimFilter("\t  brahma\x01 \r\n") << true;
    QTest::newRow("inner blanks stay") << u("a b") << TSuttaTree::TrimFilter(" a  b ") << false;
}

void TestSuttaTreeFilter::nameMatches()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, expected);
    QCOMPARE(TSuttaTree::NameMatches(name, typed), expected);
}

void TestSuttaTreeFilter::reference_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected"); // 2 holds, 1 begins with, 0 neither, -1 not a reference
    QTest::newRow("mn 22") << "mn22" << "mn 22" << 2;
    QTest::newRow("MN22") << "mn22" << "MN22" << 2;
    // Numbers compare whole: mn 2 is neither mn22 nor its start, and a uid range such as
    // dhp179-196 holds every number from 179 to 196 inclusive.
    QTest::newRow("mn 2 is not mn22") << "mn22" << "mn 2" << 0;
    QTest::newRow("sn 56.11") << "sn56.11" << "sn 56.11" << 2;
    QTest::newRow("sn 56.1 is not sn56.11") << "sn56.11" << "sn 56.1" << 0;
    QTest::newRow("dhp 183 in a range") << "dhp179-196" << "dhp 183" << 2;
    QTest::newRow("range start") << "dhp179-196" << "dhp179" << 2;
    QTest::newRow("range end") << "dhp179-196" << "dhp 196" << 2;
    QTest::newRow("past the range") << "dhp179-196" << "dhp 197" << 0;
    QTest::newRow("an 4.10") << "an4.10" << "an 4.10" << 2;
    QTest::newRow("an 1.5 in a range") << "an1.1-10" << "an 1.5" << 2;
    QTest::newRow("other nipata") << "an1.1-10" << "an 2.5" << 0;
    QTest::newRow("thag 1.1") << "thag1.1" << "thag 1.1" << 2;
    QTest::newRow("thag 1.10 is not thag1.1") << "thag1.1" << "thag 1.10" << 0;
    QTest::newRow("other book") << "thig1.1" << "thag 1.1" << 0;
    QTest::newRow("hyphenated book") << "tha-ap24" << "Tha-ap 24" << 2;
    QTest::newRow("dot after the book") << "iti27" << "iti.27" << 2;
    // A reference that stops at a dot or at the samyutta number begins the uid but does not hold
    // it.
    QTest::newRow("dot still being typed") << "sn56.1" << "sn 56." << 1;
    QTest::newRow("whole samyutta") << "sn56.1" << "sn 56" << 1;
    // Text with no number, or a typed range, does not parse as a reference at all.
    QTest::newRow("a name") << "mn22" << "Kinh Ví Dụ Con Rắn" << -1;
    QTest::newRow("a bare code") << "mn22" << "mn" << -1;
    QTest::newRow("a typed range") << "dhp179-196" << "dhp 180-181" << -1;
}

void TestSuttaTreeFilter::reference()
{
    QFETCH(QString, uid);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    TSuttaReference::Ref stored, ref;
    QVERIFY(TSuttaReference::ParseUid(uid, stored));
    // ParseTyped failing is the -1 case; otherwise Holds is tried before Begins, giving 2, 1 or 0.
    if (!TSuttaReference::ParseTyped(typed, ref)) {
        QCOMPARE(-1, expected);
        return;
    }
    const int found = TSuttaReference::Holds(stored, ref) ? 2 : TSuttaReference::Begins(stored, ref) ? 1 : 0;
    QCOMPARE(found, expected);
}

void TestSuttaTreeFilter::favSutta_data()
{
    QTest::addColumn<int>("favourite");
    QTest::addColumn<int>("hasOther");
    QTest::addColumn<int>("expected");
    // Importance takes precedence over another translation: importance alone gives 1, both give 2,
    // another translation alone gives 3.
    QTest::newRow("plain") << 0 << 0 << 0;
    QTest::newRow("important") << 1 << 0 << 1;
    QTest::newRow("important, other translation") << 1 << 1 << 2;
    QTest::newRow("other translation") << 0 << 1 << 3;
}

void TestSuttaTreeFilter::favSutta()
{
    QFETCH(int, favourite);
    QFETCH(int, hasOther);
    QFETCH(int, expected);
    QCOMPARE(TSuttaTreeModel::FavSutta(favourite, hasOther), expected);
}

void TestSuttaTreeFilter::numberText()
{
    // Zero means no number and gives empty text; any other number gets a trailing blank.
    QCOMPARE(TSuttaTreeModel::NumberText(0), QString());
    QCOMPARE(TSuttaTreeModel::NumberText(152), QString("152 "));
}

int main(int argc, char *argv[])
{
    // Only static helpers are called, so no QApplication is created.
    TestSuttaTreeFilter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SuttaTreeFilter.moc"
