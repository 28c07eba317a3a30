/*
 * Builds the parts that accident windows share: the stage row, the head with its search controls,
 * and the frame round the vehicle card. place_case_head puts the banner down first, then calls
 * accident_stage_row and the lookup helpers, and hands the created controls back as a tuple. The
 * functions only add controls to the window they are given and keep no state of their own.
 */
#include "accident_stage_row.h"

#include "window_parts.h"

namespace {

constexpr long kSystemColor = 134217728;
constexpr long kInfoBackground = kSystemColor + 24;
constexpr long kActiveBorder = kSystemColor + 10;
constexpr long kWindowText = 33554432;

struct Caption {
    const char* name;
    const char* text;
    int dx, width;
};
// The order must follow AccidentStage, since accident_stage_row compares the index here with the
// enum value: Submission is 1 and lights st_4.
constexpr Caption kCaptions[] = {{"st_3", "报案登记", 0, 375},
                                 {"st_4", "提交到保险公司", 484, 507},
                                 {"st_5", "领保险公司理赔凭条", 1101, 649},
                                 {"st_6", "从保险公司领回赔付金", 1860, 709},
                                 {"st_8", "车主结算赔付金", 2679, 539}};
constexpr const char* kArrows[] = {"st_10", "st_12", "st_13", "st_14"};
// Each arrow is 91 wide and sits in the gap before the next caption: the first runs from 393 to
// 484, where st_4 begins.
constexpr int kArrowDx[] = {393, 1010, 1769, 2587};

}  // namespace

void accident_stage_row(vt::Window& w, AccidentStage own, int x, int y) {
    for (int i = 0; i < 5; ++i) {
        const Caption& c = kCaptions[i];
        auto* st = w.add<vt::StaticText>(c.name, {x + c.dx, y, c.width, 76});
        st->setText(c.text);
        st->setFont("宋体", -11);
        st->setBorder(vt::StaticText::Border::Box);
        st->setAlignment(vt::StaticText::Align::Center);
        const bool mine = i == static_cast<int>(own);
        st->setTextColor(mine ? 16777215 : kWindowText);
        st->setBackColor(mine ? 65280 : kInfoBackground);
    }
    for (int i = 0; i < 4; ++i) {
        auto* st = w.add<vt::StaticText>(kArrows[i], {x + kArrowDx[i], y + 4, 91, 64});
        st->setText("→");
        st->setFont("宋体", -12);
        st->setBackColor(kActiveBorder);
    }
}

CaseHead place_case_head(vt::Window& w, const char* banner, AccidentStage own, const char* plateLabel,
                         const char* plateText, int plateTab, int ownerTab, int idTab) {
    vt::StaticText* title = place_banner(w, "st_7", {0, 8, 905, 100}, banner);
    accident_stage_row(w, own, 969, 28);
    const auto [plateCaption, plate, ownerCaption, owner] =
        place_search_row(w, plateLabel, plateText, 108, plateTab, ownerTab);
    vt::StaticText* idCaption = lookup_label(w, "st_9", {2286, 168, 389, 76}, "档案号:", kDarkRed);
    vt::SingleLineEdit* id = lookup_box(w, "sle_id", {2670, 152, 517, 108}, idTab);
    // The order is the contract of CaseHead. The labels share one type and the boxes another, so
    // two swapped labels would still compile.
    return {title, plateCaption, plate, ownerCaption, owner, idCaption, id};
}

vt::GroupBox* place_card_frame(vt::Window& w, vt::Rect r) {
    auto* gb = w.add<vt::GroupBox>("gb_1", r);
    gb->setText("车辆基本信息");
    gb->setFont("宋体", -9);
    gb->setTextColor(kDarkRed);
    return gb;
}
