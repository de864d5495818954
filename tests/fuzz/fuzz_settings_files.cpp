// The port-settings files (the configurators' and the launcher's
// comfile.ini), the Ethernet device list file and the model list file on any text: no crash, and settings
// that were read write back to text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "launcher/launcher_link.h"
#include "q730/document/model_list_file.h"
#include "shared/base/port_settings.h"
#include "shared/link/device_list_file.h"

using namespace q730;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PortSettings settings;
    ParsePortSettings(text, settings);
    PortSettings again;
    ParsePortSettings(FormatPortSettings(settings), again);
    if (FormatPortSettings(again) != FormatPortSettings(settings)) std::abort();

    launcher::LauncherLinkSettings link;
    launcher::ParseComfile(text, link);
    launcher::LauncherLinkSettings linkAgain = link;
    launcher::ParseComfile(launcher::FormatComfile(link), linkAgain);
    if (launcher::FormatComfile(linkAgain) != launcher::FormatComfile(link)) std::abort();

    const std::string devices = FormatDeviceList(ParseDeviceList(text));
    if (FormatDeviceList(ParseDeviceList(devices)) != devices) std::abort();

    std::istringstream in(text);
    (void)ParseModelList(in);
    return 0;
}
