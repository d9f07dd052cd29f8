/*
 * Describes the Controller modifier's page as one constant table, handed out by reference. Labels
 * with fixed text share id -1 and so cannot be told apart by id; BindingLabel has an id of its own
 * and starts empty, because its text depends on what the modifier listens to.
 */
#include "resources/ControllerPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace controllerpage;
using namespace templatestyles;

// SourceList is 1121 here but 1110 in the Beat page's namespace, so opening both page namespaces
// in one file would make the name ambiguous.
const DialogTemplate& ControllerPageTemplate() {
    // A drop-down's height includes its open list: ChannelList is given 100, yet the next row
    // starts only 15 units below it.
    static const DialogTemplate dialog{
        .Id = controllerpage::TemplateId,
        .Caption = "Controller Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 167,
        .Height = 136,
        .Controls =
            {
                {ComboBoxClass, InputPicker, "", 50, 5, 110, 70, DropDownList},
                {StaticClass, -1, "Input:", 5, 7, 40, 8, Label},
                {ComboBoxClass, ParameterList, "", 50, 20, 110, 70, ParameterDropDownList},
                {StaticClass, -1, "Parameter:", 5, 22, 40, 8, Label},
                {ComboBoxClass, ChannelList, "", 50, 35, 40, 100, DropDownList},
                {StaticClass, -1, "Channel:", 5, 37, 40, 8, Label},
                {ComboBoxClass, SourceList, "", 50, 50, 60, 100, DropDownList},
                {StaticClass, -1, "Source:", 5, 52, 40, 8, Label},
                {EditClass, LowParamField, "", 50, 66, 25, 12, NumberField},
                {StaticClass, -1, "Low Param:", 5, 68, 45, 8, Label},
                {EditClass, HighParamField, "", 135, 66, 25, 12, NumberField},
                {StaticClass, -1, "High Param:", 85, 68, 45, 8, Label},
                {EditClass, GlideField, "", 50, 84, 25, 12, NumberField},
                {StaticClass, -1, "Glide:", 5, 86, 40, 8, Label},
                {TrackbarClass, GlideTrackbar, "", 80, 85, 80, 10, HorizontalTrackbar},
                {ButtonClass, LearnButton, "Learn", 5, 104, 50, 14, PushButton},
                {StaticClass, BindingLabel, "", 60, 107, 100, 8, Label},
            },
    };
    return dialog;
}
