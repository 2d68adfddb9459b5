// Connects the page pass to the engine's real handlers (tags, style rules,
// per-page reset, link styling, the former project's sheet). The program and
// the command-line tools call it once at start; the page pass's own tests run
// with its plain defaults instead.
#pragma once

namespace cassora {

void installer_services_moteur();

}  // namespace cassora
