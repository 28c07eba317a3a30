/*
 * Constructs the scripts' data store, setting its class name and data object.
 */
#include "dwcontrol/datastore_object.h"

namespace vt {

DataStoreObject::DataStoreObject(std::string_view dataObject) {
    setClassName("datastore");
    if (!dataObject.empty()) model_.setDataObject(dataObject);
}

}  // namespace vt
