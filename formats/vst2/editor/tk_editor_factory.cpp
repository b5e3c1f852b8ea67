// The plug-in's editor: the panel. It attaches itself to the effect.
#include "formats/vst2/editor/tk_editor.h"
#include "formats/vst2/plugin/editor_factory.h"
#include "formats/vst2/shell/audio_effect_x.h"

#include <new>

AEffEditor* createTarvokinEditor(AudioEffectX* effect) {
    return new (std::nothrow) TKEditor(effect);
}
