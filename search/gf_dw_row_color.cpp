#include "gf_dw_row_color.h"

#include <string>
#include <string_view>

#include "datawindow/definition.h"

int gf_dw_row_color(vt::DataWindow* dw_arg, const vt::Value& a_color) {
    if (dw_arg == nullptr) return 0;
    std::string color = a_color.isNull() ? std::string() : a_color.toString();
    if (color.empty()) {
        color = std::string("536870912\t") + "if( getrow() =currentRow(),rgb(153,204,255)," +
                "if(mod( getrow(), 2 ) = 0,rgb(118,225,247),rgb(255,255,255)) )";
    }
    std::string objects = dw_arg->describe("datawindow.objects");
    const std::string style = dw_arg->describe("DataWindow.Processing");
    if (style != "1" && style != "4") return 0;
    while (!objects.empty() && objects.back() == ' ') objects.pop_back();

    const std::string quoted = vt::dw::tildeQuote(color);
    size_t start = 0;
    while (start <= objects.size() && !objects.empty()) {
        size_t tab = objects.find('\t', start);
        if (tab == std::string::npos) tab = objects.size();
        const std::string name = objects.substr(start, tab - start);
        if (!name.empty() && dw_arg->describe(name + ".type") == "column") {
            dw_arg->modify(name + ".background.color =" + quoted);
        }
        start = tab + 1;
    }
    return 0;
}
