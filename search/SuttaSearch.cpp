/*
 * Finds the suttas whose content holds a phrase, either by a direct database scan or with TFinder
 * over UTF-8 bytes. Scan reads each row of TEVAKA_CONTENT in ID_TVC order, strips tags and matches
 * with ASCII-only case folding; a row that throws counts as failed. TFinder looks for a lowered
 * needle in raw bytes. Two chosen needle positions filter candidate starts, 32 or 16 at a time
 * with AVX2 or SSE2, a full comparison confirms each, and a scalar loop covers the starts left
 * over. Utf16Length and SampleAt convert between byte positions and QString text.
 */
#include "search/SuttaSearch.h"

#include "common/TextFold.h"
#include "common/ViewHelpers.h"
#include "reading/SuttaTree.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace SuttaSearch {

// When set, it is called with each ID_TVC before Scan examines that row; an exception it throws
// counts the sutta as failed.
std::function<void(int)> ExamineCheck;

const char *ContentColumn(int lang)
{
    switch (lang) {
    // CONTENT_PAL for 0, CONTENT_ENG for 2 and CONTENT_VIE for any other value; Scan's column
    // index follows the same choice.
    case 0: return "CONTENT_PAL";
    case 2: return "CONTENT_ENG";
    default: return "CONTENT_VIE";
    }
}

QString TrimQuery(const QString &text)
{
    // The same trimming as the tree's filter box.
    return TSuttaTree::TrimFilter(text);
}

QString LowerAZ(const QString &text)
{
    QString out = text;
    // Only ASCII A..Z change, so the length and every position stay the same as in text.
    for (QChar &c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

qsizetype IndexOfAZ(const QString &t, const QString &q)
{
    // Lowering keeps positions, so the index found is also valid in t.
    return LowerAZ(t).indexOf(LowerAZ(q), 0, Qt::CaseSensitive);
}

bool IsHyphen(char32_t cp)
{
    // The ASCII hyphen plus U+2010 and U+2011.
    return cp == '-' || cp == 0x2010 || cp == 0x2011;
}

QString FoldQuery(const QString &q)
{
    // After folding, every hyphen becomes a blank, so "a-b" is searched as "a b".
    QString folded = FoldText(q);
    for (QChar &c : folded)
        if (IsHyphen(c.unicode()))
            c = QLatin1Char(' ');
    return folded;
}

Result Scan(QSqlDatabase db, const QString &q, int lang, const std::function<void(int)> &progress)
{
    Result result;
    QSqlQuery qryListSutas(db);
    qryListSutas.setForwardOnly(true);
    // A failed query returns an empty result with failed at zero.
    if (!qryListSutas.exec("select N.ID_TVK, N.ID_TVT, N.ID_TVC, N.NUMBER_TVC, N.NAME_TVC_PAL, N.NAME_TVC_ENG, "
                           "N.NAME_TVC_VIE, N.CONTENT_PAL,\n"
                           "       N.CONTENT_ENG, N.CONTENT_VIE\n"
                           "from TEVAKA_CONTENT N\n"
                           "order by N.ID_TVC"))
        return result;
    // Indexes 7, 8 and 9 are CONTENT_PAL, CONTENT_ENG and CONTENT_VIE in the select list.
    const int column = lang == 0 ? 7 : lang == 2 ? 8 : 9;
    int examined = 0;
    while (qryListSutas.next()) {
        try {
            const int idTvc = qryListSutas.value(2).toInt();
            if (ExamineCheck)
                ExamineCheck(idTvc);
            const QString t = HTMLStripTags(QString::fromUtf8(qryListSutas.value(column).toByteArray()));
            const qsizetype pos = IndexOfAZ(t, q);
            if (pos >= 0) {
                Row row;
                row.idTvk = qryListSutas.value(0).toInt();
                row.idTvt = qryListSutas.value(1).toInt();
                row.idTvc = idTvc;
                row.numberTvc = qryListSutas.value(3).toInt();
                row.nameVie = qryListSutas.value(6).toString();
                // The sample starts at the occurrence. hitLength is the query's length cut to the
                // sample's, so a 10-unit query in a 6-unit sample marks 6.
                row.sample = t.mid(pos, kSampleLength);
                row.hitLength = int(qMin(q.size(), row.sample.size()));
                result.rows << row;
            }
        } catch (...) {
            // Any exception while reading or matching a row counts that row as failed, and the
            // scan moves on.
            ++result.failed;
        }
        // Progress counts every row, failed ones included.
        if (progress)
            progress(++examined);
    }
    return result;
}

namespace {

inline unsigned char lowerAZ(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

} // namespace

TFinder::TFinder(const QByteArray &loweredNeedle, const quint64 *byteCounts) : m_needle(loweredNeedle)
{
    const qsizetype n = m_needle.size();
    // Without counts the filter uses m_first, with the needle's last byte as the second position.
    m_second = n > 0 ? n - 1 : 0;
    if (!byteCounts || n < 2)
        return;
    auto count = [&](qsizetype k) { return byteCounts[static_cast<unsigned char>(m_needle.at(k))]; };
    // The first filter position is the needle's rarest byte, taking the earliest position on ties.
    for (qsizetype k = 1; k < n; ++k)
        if (count(k) < count(m_first))
            m_first = k;
    // The second: the rarest other place, holding another byte if there is one.
    qsizetype best = -1;
    bool bestDiffers = false;
    for (qsizetype k = 0; k < n; ++k) {
        if (k == m_first)
            continue;
        const bool differs = m_needle.at(k) != m_needle.at(m_first);
        // A differing byte beats an equal one, and among equals the rarer wins. For "aab" with b
        // rare, first is 2 and second is 0.
        if (best < 0 || (differs && !bestDiffers) || (differs == bestDiffers && count(k) < count(best))) {
            best = k;
            bestDiffers = differs;
        }
    }
    m_second = best;
}

void CountBytes(const QByteArray &text, quint64 *counts)
{
    // Counts are added to, not reset, and are kept per folded byte, matching the folded text the
    // filter compares.
    for (const char c : text)
        ++counts[lowerAZ(static_cast<unsigned char>(c))];
}

bool TFinder::matchesAt(const char *p) const
{
    const qsizetype n = m_needle.size();
    for (qsizetype i = 0; i < n; ++i)
        if (lowerAZ(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(m_needle.at(i)))
            return false;
    return true;
}

#if defined(__x86_64__)
namespace {

__attribute__((target("avx2"))) inline __m256i foldWide(__m256i v)
{
    // Bytes of 0x80 and above are negative here and never in A..Z.
    const __m256i upper = _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8('A' - 1)),
                                           _mm256_cmpgt_epi8(_mm256_set1_epi8('Z' + 1), v));
    // Sets the case bit only on A..Z, the same folding as lowerAZ.
    return _mm256_or_si256(v, _mm256_and_si256(upper, _mm256_set1_epi8(0x20)));
}

// The same filter as below, 32 starts at a time, on processors that have AVX2.
__attribute__((target("avx2"))) qsizetype findWide(const TFinder &f, const QByteArray &needle, const char *text,
                                                   qsizetype last, qsizetype &i)
{
    const qsizetype p1 = f.m_first, p2 = f.m_second;
    const __m256i first = _mm256_set1_epi8(char(needle.at(p1)));
    const __m256i lastByte = _mm256_set1_epi8(char(needle.at(p2)));
    // Block i covers starts i..i+31. The widest load ends at i+31+p, which is at most last+n-1,
    // the final byte of the text.
    for (; i + 31 <= last; i += 32) {
        const __m256i a = foldWide(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i + p1)));
        const __m256i b = foldWide(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i + p2)));
        unsigned mask =
            unsigned(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, lastByte))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (f.matchesAt(text + i + bit))
                return i + bit;
            // Clears the lowest set bit to try the next candidate.
            mask &= mask - 1;
        }
    }
    // i is left at the first start not yet tried, where the SSE2 or scalar loop picks up.
    return -1;
}

// Checked once, at static initialisation.
const bool hasAvx2 = __builtin_cpu_supports("avx2");

} // namespace
#endif

qsizetype TFinder::find(const char *text, qsizetype size) const
{
    const qsizetype n = m_needle.size();
    if (n == 0 || size < n)
        return n == 0 ? 0 : -1;
    const qsizetype last = size - n; // last possible start
    qsizetype i = 0;
#if defined(__x86_64__)
    if (hasAvx2) {
        const qsizetype at = findWide(*this, m_needle, text, last, i);
        if (at >= 0)
            return at;
    }
#endif
#if defined(__SSE2__)
    // Sixteen starts at a time: the first and the last byte of the needle
    // against the text folded in the register, then a full comparison of the
    // few starts that pass.
    const __m128i first = _mm_set1_epi8(char(m_needle.at(m_first)));
    const __m128i lastByte = _mm_set1_epi8(char(m_needle.at(m_second)));
    const __m128i belowA = _mm_set1_epi8('A' - 1), aboveZ = _mm_set1_epi8('Z' + 1), caseBit = _mm_set1_epi8(0x20);
    auto fold = [&](__m128i v) {
        // Bytes of 0x80 and above are negative here and never in A..Z.
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, belowA), _mm_cmplt_epi8(v, aboveZ));
        return _mm_or_si128(v, _mm_and_si128(upper, caseBit));
    };
    for (; i + 15 <= last; i += 16) {
        const __m128i a = fold(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + m_first)));
        const __m128i b = fold(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + m_second)));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, lastByte))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (matchesAt(text + i + bit))
                return i + bit;
            mask &= mask - 1;
        }
    }
#endif
    const unsigned char head = static_cast<unsigned char>(m_needle.at(0));
    // Covers the starts left after the wide loops, or all of them without SIMD.
    for (; i <= last; ++i)
        if (lowerAZ(static_cast<unsigned char>(text[i])) == head && matchesAt(text + i))
            return i;
    return -1;
}

qsizetype Utf16Length(const char *utf8, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Each byte that is not a continuation byte begins a character, and four-byte characters
        // need a surrogate pair. "aé" followed by one four-byte character gives 1 + 1 + 2 = 4.
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

QString SampleAt(const QByteArray &utf8, qsizetype from)
{
    // A unit takes at most three bytes, so this many bytes always hold the
    // sample; a character cut at the end falls beyond it.
    const qsizetype bytes = qMin(utf8.size() - from, qsizetype(kSampleLength) * 3 + 3);
    // left counts UTF-16 units, like t.mid in Scan.
    return QString::fromUtf8(utf8.constData() + from, bytes).left(kSampleLength);
}

} // namespace SuttaSearch
