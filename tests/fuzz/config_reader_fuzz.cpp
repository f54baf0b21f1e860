// Feeds arbitrary bytes to the configuration reading: the XML parse, then the common
// configuration element or the promotion entry, as the reader applies them after a fetch.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/xml/xml.h"
#include "game/config/XMLReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::EngineConfig cfg;
    cfg.log_level = eng::LogLevel::Off;
    eng::Engine engine(cfg);
    auto* r = engine.scenes().active().create("services")->add_component<game::XMLReader>();
    r->IsEnableXMLDownloadSetup = false;
    r->Configs();
    std::string error;
    eng::XmlDocument doc =
        eng::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (doc) {
        if (eng::XmlNode g = doc.child("GameData")) {
            if (r->ReadGameData(g)) {
                const auto& c = r->Configs();
                game::XMLReader::IsNewerVersion(c.LocalVersion, c.LiveVersion);
                for (size_t i = 0; i < c.MgImgLinkList.size(); ++i) r->IsFoundMGLink(int(i));
            }
        }
        if (eng::XmlNode games = doc.child("games")) r->ReadMenuAdEntry(r->PickMenuAdEntry(games));
    }
    return 0;
}
