#pragma once

namespace nv {

class Registry;

/// The entry forms of phone messages `svevent` and of to-do items `wkmsg`, with their search dialogs, result lists
/// and the customer search of the message form.
void registerMessageForms(Registry& registry);

} // namespace nv
