/*
 * Registers three component classes on the "Samples" palette page, each with a factory lambda that
 * creates the component with the given owner.
 */
#include "progress/progress_register.h"

#include "platform/controls.h"
#include "progress/my_adv_combo.h"
#include "progress/my_advprogressbar.h"

namespace cv {

void RegisterAdvProgressBarPack() {
  RegisterComponents(u"Samples", u"TCVAdvProgressBar",
                     [](TComponent* owner) -> TComponent* { return new TCVAdvProgressBar(owner); });
  RegisterComponents(u"Samples", u"TmyAdvStyleCombo",
                     [](TComponent* owner) -> TComponent* { return new TmyAdvStyleCombo(owner); });
  RegisterComponents(u"Samples", u"TmyAdvFilterCombo",
                     [](TComponent* owner) -> TComponent* { return new TmyAdvFilterCombo(owner); });
}

}  // namespace cv
