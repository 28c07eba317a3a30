// The picture viewers: the path the register holds for a registration number (written with "\" or "/"),
// the bytes cheliang_Pic holds for an archive number and kind, an empty viewer when there is nothing to
// show, and a click on the picture or "退 出" closing the viewer.
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "enrolbook_fixture.h"
#include "w_pic_show.h"

namespace {

// Writes one real image file per test and lets the viewers find it through the database, either by
// its path or by its bytes. The request travels in the shared popwindowreturn, which open fills
// before the window is created. Success is judged from the label's pixmap, so the file only has to
// be loadable and its content is not compared.
class PictureViewer : public EnrolbookWindowTest {
  protected:
    void SetUp() override {
        EnrolbookWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        png_ = dir_.path().toStdString() + "/车辆.png";
        ASSERT_TRUE(image.save(QString::fromStdString(png_)));
    }

    // Opens `viewer` as the registration form does and answers it.
    w_pic_show* open(const char* viewer, const std::string& input, const std::string& kind = "1") {
        // The viewer's number and kind go through this shared structure and not through the
        // parameter, which is the same text for every viewer. They must be set before
        // OpenWithParm, and outputvalue is cleared so nothing from an earlier opening remains.
        popwindowreturn.leixing = kind;
        popwindowreturn.inputvalue = input;
        popwindowreturn.outputvalue = "";
        vt::OpenWithParm(viewer, std::string("图片放大"));
        return vt::openInstance<w_pic_show>(viewer);
    }
    static bool showsPicture(w_pic_show* w) {
        // The cast gives null when the widget is no QLabel, which then counts as no picture.
        auto* label = qobject_cast<QLabel*>(w->p_1->widget());
        return label && !label->pixmap().isNull();
    }

    // Removes the directory with the image when the fixture is destroyed, so the stored path stays
    // valid for the whole test.
    QTemporaryDir dir_;
    std::string png_;
};

TEST_F(PictureViewer, PathViewersShowTheFileTheRegisterHolds) {
    std::string backslashed = png_;
    // Swapping single bytes is harmless to the Chinese file name, since a UTF-8 multibyte
    // character never contains the byte of "/".
    for (char& c : backslashed)
        if (c == '/') c = '\\';
    ASSERT_EQ(
        db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车辆照片, 驾驶证复印件, 上岗证) "
                     "values ('DJ1', '湘A1', :a, :b, null)",
                     {vt::Value(png_), vt::Value(backslashed)}),
        0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* viewer;
        const char* number;
        bool shown;
    };
    // The two shown cases cover both notations of the path. The other two must stay empty for
    // different reasons: a null 上岗证, and a number that no row has.
    for (const Case& c :
         {Case{"w_pic_show_car", "DJ1", true}, Case{"w_pic_show_jiashi", "DJ1", true},
          Case{"w_pic_show_zhigezheng", "DJ1", false}, Case{"w_pic_show_car", "未保存", false}}) {
        SCOPED_TRACE(std::string(c.viewer) + " " + c.number);
        w_pic_show* w = open(c.viewer, c.number);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(showsPicture(w), c.shown);
        if (!c.shown) {
            // An empty name tells a viewer that was given no file from one whose file failed to
            // load.
            EXPECT_EQ(w->p_1->pictureName(), "");
        }
        vt::test::clickButton(w->p_1);
        vt::test::drain();
        // Asked by name, because `w` may no longer be valid once the viewer has closed.
        EXPECT_FALSE(vt::isOpen(c.viewer));
    }
}

TEST_F(PictureViewer, TheStoredPictureViewerShowsTheBytesOfItsKind) {
    QFile file(QString::fromStdString(png_));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const vt::Blob bytes(data.begin(), data.end());
    ASSERT_EQ(db().execute("insert into cheliang_Pic (danganhao, leixing, pic) values (7, 2, :p)",
                           {vt::Value(bytes)}),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    w_pic_show* w = open("w_pic_show", "7", "2");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(showsPicture(w));
    vt::test::clickButton(w->cb_1);
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_pic_show"));
    // The same archive number with kind 3 has no row, so an empty viewer shows that the kind takes
    // part in the lookup.
    w = open("w_pic_show", "7", "3");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(showsPicture(w));
}

}  // namespace
