// register_framekit: the shared frames register no class of their own; each member of a frame is
// registered by the deliverable that defines it.
#pragma once

void register_framekit();
