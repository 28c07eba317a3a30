// uo_progress: a static text that paints itself as a horizontal progress bar. The part up to the position
// is filled in one colour, the rest in another; a text centred over the whole bar (the position as a
// whole percentage unless a text of its own is set) is drawn twice, clipped at the boundary, so that it
// changes colour exactly there. The font is described by a LOGFONT-like record that each paint brings in
// line with the control's own font first.
#pragma once

#include <string>

#include "value/value.h"
#include "window/controls.h"

class uo_progress : public vt::StaticText {
  public:
    struct logfont {
        int lfheight = -12;
        int lfwidth = 7;
        int lfescapement = 0;
        int lforientation = 0;
        int lfweight = 700;
        int lfitalic = 0;
        int lfunderline = 0;
        int lfstrikeout = 0;
        int lfcharset = 134;
        int lfoutprecision = 1;
        int lfclipprecision = 2;
        int lfquality = 2;
        int lfpitchandfamily = 2;
        std::string lffacename = "宋体";
    };

    uo_progress();

    // Each setter answers the value held before the call and does not repaint.
    vt::Decimal of_setpos(const vt::Decimal& position);
    vt::Decimal of_getpos() const { return ide_pos; }
    long of_settextforecolor(long textforecolor);
    long of_gettextforecolor() const { return il_textforecor; }
    long of_settextbkcolor(long textbkcolor);
    long of_gettextbkcolor() const { return il_textbkcor; }
    long of_setforecolor(long lforecolor);
    long of_getbkcolor() const { return il_bkcor; }
    long of_setbkcolor(long lbkcor);
    std::string of_setshowtext(const std::string& as_showtext);
    std::string of_getshowtext() const { return is_showtext; }
    bool of_setitalic(bool ab_italic);
    bool of_isitalic() const { return istr_logfont.lfitalic == 1; }
    bool of_setbold(bool ab_bold);
    bool of_isbold() const { return istr_logfont.lfweight == 700; }
    bool of_setunderline(bool ab_underline);
    bool of_isunderline() const { return istr_logfont.lfunderline == 1; }
    bool of_setstrikeout(bool ab_strikeout);
    bool of_isstrikeout() const { return istr_logfont.lfstrikeout == 1; }
    int of_settextsize(int ai_textsize);
    int of_gettextsize() const;
    std::string of_setfamily(const std::string& as_family);
    std::string of_getfamily() const { return istr_logfont.lffacename; }

    // The text a paint shows: the show text, or the position as a whole percentage rounded down.
    std::string paintedText() const;
    // The boundary between the filled and the empty part, in pixels from the left of a bar `width` wide.
    int boundary(int width) const;
    const logfont& font() const { return istr_logfont; }
    // Paints the bar into the label; run at every paint of the control.
    void paint();

  private:
    vt::Decimal ide_pos;
    long il_textforecor = 0;
    long il_textbkcor = 0;
    long il_forecor = 0;
    long il_bkcor = 0;
    std::string is_showtext;
    logfont istr_logfont;
};
