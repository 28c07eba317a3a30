#include "code_tables.h"

namespace {

// The four messages of a checked save over `table`, for a code and a name under these headings. `nameTag`
// is the name's heading as its empty message quotes it; `nameText` as the repeated-name message says it.
CodeTableChecks checks(std::string table, std::string codeColumn, std::string nameColumn,
                       std::string codeHead, std::string nameHead, std::string nameTag,
                       std::string nameText) {
    return {std::move(codeColumn),
            std::move(nameColumn),
            codeHead + "不能为空，请填写<" + codeHead + ">再保存!.....",
            nameHead + "不能为空，请填写<" + nameTag + ">再保存!.....",
            "<" + codeHead + " >数据重复，请重新输入!.....",
            "请不要输入相同的" + nameText + "!.....",
            std::move(table)};
}

// The windows narrower than the fee standards': window, grid, heading, picture, frame and band.
constexpr CodeTableLayout narrow(int width, int gridWidth, int headingWidth, int pictureX, int pictureWidth,
                                 int frameWidth, int bandWidth = 1248) {
    return {.width = width,
            .height = 1768,
            .gridWidth = gridWidth,
            .headingWidth = headingWidth,
            .pictureX = pictureX,
            .pictureWidth = pictureWidth,
            .frameWidth = frameWidth,
            .bandWidth = bandWidth};
}

constexpr CodeTableLayout kInsurers{.width = 2619,
                                    .height = 1604,
                                    .gridX = 142,
                                    .gridWidth = 2263,
                                    .gridHeight = 976,
                                    .buttonsY = 1364,
                                    .buttonX = {699, 1006, 1307, 1614},
                                    .headingX = 5,
                                    .headingHeight = 100,
                                    .pictureX = 1344,
                                    .pictureWidth = 1806,
                                    .frameX = 73,
                                    .frameWidth = 2373,
                                    .frameHeight = 1084,
                                    .bandWidth = 1344};

}  // namespace

const std::vector<CodeTableSettings>& code_tables() {
    using S = CodeTableSave;
    using D = CodeTableDelete;
    static const std::vector<CodeTableSettings> tables = {
        {"w_goods_unit",
         "收费项目设置",
         "dw_feiyong_leibei",
         S::Checked,
         D::Confirmed,
         checks("tab_收费类别", "收费标准编号", "收费标准名称", "收费标准编号", "收费标准名称",
                "Is_收费标准名称", "收费标准名称"),
         {}},
        {"w_shoufei_leibei_weihu",
         "收费项目设置",
         "dd_feiyongleixing",
         S::Plain,
         D::Guarded,
         {},
         {.headingWidth = 658}},
        {"w_shoufei_nian_weihu",
         "收费年信息设置",
         "dw_nianyue_weihu",
         S::Checked,
         D::Guarded,
         checks("tab_years", "yearid", "yearname", "年编号", "年名称", "Is_年名称", "年名称"),
         {.headingWidth = 759, .pictureX = 1047, .pictureWidth = 2103}},
        {"w_shoufei_nianyue_weihu",
         "收费年月信息设置",
         "dw_nianyue_dengji_weihu",
         S::Checked,
         D::Guarded,
         checks("tab_年月信息表", "年月编号", "年月名称", "年月编号", "年月名称", "年月名称", "年月名称"),
         {.headingWidth = 869, .pictureX = 1102, .pictureWidth = 2048}},
        {"w_bus_lleixing_weihu", "车辆类型设置", "dw_bus_info_leixing_weihu", S::Checked, D::Guarded,
         checks("t_车辆类型", "车辆类型编号", "车辆类型", "车辆类型编号", "车辆类型", "Is_车辆类型",
                "车辆类型"),
         narrow(2647, 2368, 649, 1458, 1691, 2473, 1458)},
        {"w_bus_quyu_weihu", "车主区域设置", "dw_bus_quyu_weihu", S::Checked, D::Guarded,
         checks("T_所在区域", "区域编号", "所在区域", "区域编号", "所在区域", "Is_所在区域", "区域名称"),
         narrow(2642, 2414, 649, 1289, 1861, 2510, 1289)},
        {"w_baoxiangongs_xinxi_weihu", "保险公司设置", "dw_baoxiangongshi_weihu", S::Checked, D::Confirmed,
         checks("t_保险公司", "保险公司编号", "保险公司", "保险公司编号", "保险公司", "Is_保险公司",
                "保险公司"),
         kInsurers},
        {"w_bus_color_weihu", "车身颜色设置", "dw_bus_info_colour_weihu", S::Checked, D::Guarded,
         checks("t_颜色", "颜色编号", "车身颜色", "颜色编号", "车身颜色", "Is_车身颜色", "车身颜色"),
         narrow(2734, 2528, 658, 1248, 1902, 2615)},
        {"w_bus_vazarad_zhonglei_weihu",
         "投保险种设置",
         "dw_toubaoxianzhong_weihu",
         S::Plain,
         D::Confirmed,
         {},
         narrow(2734, 2528, 658, 1248, 1902, 2615)},
        {"w_blank_infor_weihu",
         "按揭银行设置",
         "dw_bank_info_weihu",
         S::Reporting,
         D::Guarded,
         {},
         narrow(2734, 2528, 658, 1248, 1902, 2615)},
        {"w_vazarad_baoanfangshi_weihu",
         "报案方式设置",
         "dw_vazarad_baoan_fangshi",
         S::Plain,
         D::Guarded,
         {},
         narrow(2642, 2414, 658, 1289, 1861, 2510, 1289)},
    };
    return tables;
}
