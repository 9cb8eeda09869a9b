#pragma once

namespace nv {

class Registry;

/// `cap` and `goodscap`, the templates of the custom fields of members and of goods.
void registerTemplateForms(Registry& registry);

} // namespace nv
