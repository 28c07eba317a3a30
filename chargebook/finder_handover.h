// What a vehicle finder's OK does with the picked vehicle: the three ways the finders hand a vehicle back.
//
//   handover_opener_row        writes columns of the picked row into the current row of a grid of the
//                              window that opened the finder (a not modal finder beside its form);
//   handover_opener_header     the same into the opener's header grid, and one value of the picked row
//                              into a text object of that grid (the arrears beside the header);
//   handover_popwindowreturn   answers the modal finder's opener through popwindowreturn: the picked
//                              vehicle's id, as decimal digits, in outputvalue.
//
// A finder binds its hand-over to the window that opened it when it opens. When that window has gone, or
// has no current row to take the vehicle, OK writes nothing (and the finder closes): a vehicle never lands
// in another bill than the one the finder was opened for.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class finder_handover {
  public:
    virtual ~finder_handover() = default;
    // At the finder's opening: remembers the window the vehicle is for.
    virtual void bind() {}
    // OK on row `row` of the finder's list (at least one row is listed).
    virtual void handOver(const vt::DataWindow& list, long row) = 0;
    // Closes the finder once the vehicle is handed over.
    virtual void close(vt::Window& finder) { vt::Close(&finder); }
};

class handover_opener_row : public finder_handover {
  public:
    // `columns`: pairs of (column of the opener's grid, column of the finder's list).
    handover_opener_row(std::string openerClass, std::string gridName,
                        std::vector<std::pair<std::string, std::string>> columns);
    void bind() override;
    void handOver(const vt::DataWindow& list, long row) override;

  protected:
    // Binds to this window in place of the open instance of the opener class.
    void bindTo(vt::Window* opener) { opener_ = opener; }
    // The opener's grid and its current row, or null when the opener is gone or has no current row.
    vt::DataWindow* target(long& targetRow) const;

  private:
    std::string openerClass_;
    std::string gridName_;
    std::vector<std::pair<std::string, std::string>> columns_;
    vt::Ref<vt::Window> opener_;
};

class handover_opener_header : public handover_opener_row {
  public:
    // Besides the columns, the text object `textObject` of the opener's grid shows `textColumn` of the list.
    handover_opener_header(std::string openerClass, std::string gridName,
                           std::vector<std::pair<std::string, std::string>> columns, std::string textObject,
                           std::string textColumn);
    void handOver(const vt::DataWindow& list, long row) override;

  private:
    std::string textObject_;
    std::string textColumn_;
};

class handover_popwindowreturn : public finder_handover {
  public:
    void handOver(const vt::DataWindow& list, long row) override;
    void close(vt::Window& finder) override;
};
