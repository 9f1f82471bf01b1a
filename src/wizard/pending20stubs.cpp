// Temporary: stands in for the preview and field fillers until they land.
#include "wizard/fieldfillers.h"
#include "wizard/preview.h"
namespace wizard {
void showpreviewpicture(Program&, platform::forms::PictureBox&) {}
void setdatefields(Program&) {}
} // namespace wizard
