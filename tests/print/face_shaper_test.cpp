// The print job's shaper of faces with kerning and contextual forms against the text engine: once it
// serves a kind of text, every text of that kind must come out glyph for glyph as the engine lays it
// out (the page would differ from the screen otherwise), and a face it gets wrong must fall back whole.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <cctype>
#include <string>
#include <vector>

#include "chinese_faces.h"
#include "dwrender/face_shaper.h"
#include "dwrender/shaped_line.h"

using vt::dw::FaceShaper;
using vt::dw::laidOutLine;  // the text engine's line, as the renderer lays it out for a print job
using vt::dw::ShapedLine;

namespace {

std::string describe(const ShapedLine& s) {
    std::string out = "width " + std::to_string(s.width) + " advance " + std::to_string(s.advance) + ":";
    for (const QGlyphRun& run : s.runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
            out += " " + std::to_string(glyphs[i]) + "@" + std::to_string(at[i].x());
        out += " |";
    }
    return out;
}

// Texts of each kind a report prints (Chinese with digits and blanks, codes, plates, dates, amounts,
// page lines), in variants enough to bring each kind out of its trial.
QStringList lessons() {
    QStringList texts;
    for (int i = 1; i <= 12; ++i) {
        const QString n = QString::number(i * 37);
        texts << "车辆 " + n + " 号"
              << "C00" + n << "湘A" + n << "2026-0" + QString::number(i % 9 + 1) + "-1" + n.right(1)
              << n + ".0" + n.right(1) << "第 " + n + " 页"
              << "Page " + n + " of 9"
              << "收费" + n;
    }
    return texts;
}

// Other texts of the same kinds: kerning pairs, ligature candidates, punctuation, blanks at either end,
// runs of one letter, full-width forms and a line that changes script several times.
const char* const kChecked[] = {
    "AVATAR",
    "To Wa Yo",
    "office fluff",
    "Type 1",
    "WAVE.",
    "T,V.",
    "LTAV 77",
    "iiii",
    "MMMM",
    "  lead",
    "trail  ",
    " ",
    "A",
    "号",
    "车牌号：湘A80001",
    "（备注）",
    "欠款余额 1,200.50",
    "-0.75",
    "2027-01-15",
    "100%",
    "$3.50",
    "No.7",
    "x=y+z",
    "湘B12345粤C9",
    "A车B辆C",
    "服务总台",
    "管理费 500",
    "第 205 页",
    "Page 12 of 205",
    "C009999",
    "0123456789",
    "(1)",
    "[a]",
    "{b}",
    "a/b",
    "@#&*",
};

class FaceShaperAgainstTheEngine : public testing::TestWithParam<vt::test::ChineseFamily> {};

TEST_P(FaceShaperAgainstTheEngine, ServesOnlyWhatTheEngineLaysOutTheSame) {
    const vt::test::ChineseFamily& family = GetParam();
    if (const std::string why = vt::test::addChineseFamily(family); !why.empty()) GTEST_SKIP() << why;
    int served = 0;
    // A code, a Chinese text and a date: each kind the lessons taught is served in the end.
    const QStringList mustServe = {"C009999", "服务总台", "2027-01-15"};
    for (const int pixels : {12, 16, 19}) {
        for (const bool bold : {false, true}) {
            QFont font(QString::fromStdString(family.family));
            font.setPixelSize(pixels);
            font.setBold(bold);
            FaceShaper shaper(font);
            for (int round = 0; round < 2; ++round)
                for (const QString& text : lessons()) {
                    ShapedLine mine;
                    if (!shaper.shape(text, mine)) shaper.trial(text, laidOutLine(text, font, nullptr));
                }
            for (const QString& text : mustServe) {
                ShapedLine mine;
                EXPECT_TRUE(shaper.shape(text, mine))
                    << family.family << " " << pixels << " px" << (bold ? " bold" : "") << ": \""
                    << text.toStdString() << "\" not served";
            }
            for (const char* chars : kChecked) {
                const QString text = QString::fromUtf8(chars);
                ShapedLine mine;
                if (!shaper.shape(text, mine)) continue;
                ++served;
                const ShapedLine engine = laidOutLine(text, font, nullptr);
                EXPECT_TRUE(vt::dw::sameShaping(mine, engine))
                    << family.family << " " << pixels << " px" << (bold ? " bold" : "") << ": \"" << chars
                    << "\"\n  shaper " << describe(mine) << "\n  engine " << describe(engine);
            }
        }
    }
    EXPECT_GT(served, 6 * 3) << family.family;
}

INSTANTIATE_TEST_SUITE_P(Print, FaceShaperAgainstTheEngine, testing::ValuesIn(vt::test::chineseFamilies()),
                         [](const testing::TestParamInfo<vt::test::ChineseFamily>& i) {
                             std::string name = i.param.family;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A face whose trial text comes out otherwise than the engine's is left to the engine for every text.
TEST(FaceShaper, AFaceThatFailsItsTrialIsNeverServed) {
    const vt::test::ChineseFamily& noto = vt::test::chineseFamilies().front();
    if (const std::string why = vt::test::addChineseFamily(noto); !why.empty()) GTEST_SKIP() << why;
    QFont font(QString::fromStdString(noto.family));
    font.setPixelSize(16);
    FaceShaper shaper(font);
    ShapedLine wrong = laidOutLine("车辆 1 号", font, nullptr);
    ASSERT_EQ(wrong.runs.size(), 1);
    QList<QPointF> moved = wrong.runs[0].positions();
    moved.back().rx() += 1.0 / 64;
    wrong.runs[0].setPositions(moved);
    ShapedLine mine;
    EXPECT_FALSE(shaper.shape("车辆 1 号", mine));
    shaper.trial("车辆 1 号", wrong);
    for (int round = 0; round < 2; ++round)
        for (const QString& text : lessons()) {
            if (!shaper.shape(text, mine)) {
                shaper.trial(text, laidOutLine(text, font, nullptr));
                continue;
            }
            ADD_FAILURE() << "served \"" << text.toStdString() << "\" after a failed trial";
        }
}

// A character the font's first face lacks is drawn by another face: such a text is the engine's.
TEST(FaceShaper, LeavesATextWithACharacterTheFaceLacksToTheEngine) {
    const vt::test::ChineseFamily& noto = vt::test::chineseFamilies().front();
    if (const std::string why = vt::test::addChineseFamily(noto); !why.empty()) GTEST_SKIP() << why;
    QFont font(QString::fromStdString(noto.family));
    font.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(font);
    QChar lacking;
    for (char16_t c : {u'\u0237', u'\u01C4', u'\u1E9E', u'\u2C65', u'\uA7FF', u'\u0255'})
        if (!raw.supportsCharacter(QChar(c)) && QChar(c).script() == QChar::Script_Latin) lacking = QChar(c);
    if (lacking.isNull()) GTEST_SKIP() << "the face holds every candidate";
    FaceShaper shaper(font);
    const QString text = QString("C00") + lacking;
    for (int round = 0; round < 2; ++round)
        for (const QString& lesson : lessons()) {
            ShapedLine mine;
            if (!shaper.shape(lesson, mine)) shaper.trial(lesson, laidOutLine(lesson, font, nullptr));
        }
    ShapedLine mine;
    ASSERT_TRUE(shaper.shape("C00123", mine));
    EXPECT_FALSE(shaper.shape(text, mine));
}

}  // namespace
