// The pace of a progress display: the engine reports many times per page,
// the window shows the last values and repaints a few times a second at
// most, so that a site of many small pages is not held up by its own
// progress display.
#pragma once

#include <QElapsedTimer>

namespace cassora {

class CadenceAffichage {
 public:
  // True at most once per interval (and at the first call): time to show
  // what was reported since the last turn.
  bool tour() {
    constexpr qint64 intervalle_ms = 200;
    if (depuis_dernier_tour_.isValid() && depuis_dernier_tour_.elapsed() < intervalle_ms)
      return false;
    depuis_dernier_tour_.start();
    return true;
  }

 private:
  QElapsedTimer depuis_dernier_tour_;
};

}  // namespace cassora
