#pragma once

namespace nv {

class Registry;

/// The period list of phone messages `pdaymsg`, one message `psvevent` and the period list of to-do items `pdwkmsg`.
void registerMessagePrints(Registry& registry);

} // namespace nv
