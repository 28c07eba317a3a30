// The data store as an object of the scripts ("datastore"): a data-window model without a control, which
// can be handed over wherever an object is expected (a window's open parameter, an event's argument) and
// recognised there by its kind. It owns its model and lives as an ordinary object (vt::Create).
#pragma once

#include <string_view>

#include "dwmodel/datastore.h"
#include "window/object.h"

namespace vt {

class DataStoreObject : public NonVisualObject {
  public:
    // A data store of the named data object; an empty name leaves it without one.
    explicit DataStoreObject(std::string_view dataObject = {});

    dw::DataStore& model() { return model_; }
    const dw::DataStore& model() const { return model_; }

  private:
    dw::DataStore model_;
};

}  // namespace vt
