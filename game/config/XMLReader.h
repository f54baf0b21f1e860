#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/xml/xml.h"
#include "game/config/Ad_Configs.h"

namespace game {

// Reads the two remote configuration documents once per run and applies them to the record.
class XMLReader : public eng::Component {
public:
    static inline eng::Registered<XMLReader> Instance;

    bool IsEnableXMLDownloadSetup = true;
    bool IsXmlDataLoaded = false;
    eng::XmlNode MainNode;        // "GameData"
    eng::XmlNode MainMenuAdNode;  // "games"
    eng::XmlNode MoreGamesNode;   // "moregames"
    int NextMGIndex = 0;
    // The record written to; null: the ad runner's record (or a fresh one without it).
    std::shared_ptr<Ad_Configs> M_Ad_Configs;
    std::string ReadError;  // why the last reading stopped; "" after a complete read

    void awake() override;
    void start() override;

    // Applies the common configuration element in reading order; false at the first bad
    // field (earlier fields keep their new values).
    bool ReadGameData(const eng::XmlNode& GameData);
    // Applies the entry of the promotion document; false when a required attribute is missing.
    bool ReadMenuAdEntry(const eng::XmlNode& entry);
    // The entry of the promotion document used by this program.
    eng::XmlNode PickMenuAdEntry(const eng::XmlNode& games) const;
    int IsFoundMGLink(int Index) const;

    // Value formats of the documents.
    static bool TryParseInt(const std::string& s, int& out);
    static bool TryParseList(const std::string& s, std::vector<int>& out);
    static std::optional<std::vector<int>> ParseVersion(const std::string& s);
    // Live newer than installed, comparing the positions both have.
    static bool IsNewerVersion(const std::string& LocalVersion, const std::string& LiveVersion);

    Ad_Configs& Configs();

private:
    eng::Routine GetAllXmlData();
    eng::Routine GetMenuAdData();
    eng::Routine DownloadImg(std::string url, int Index);
    void SkipReading();
    void CheckVersion();

    bool Fail(const std::string& where, const std::string& why);
    eng::XmlNode RequiredElement(const eng::XmlNode& parent, const char* name);
    bool RequiredInt(const eng::XmlNode& el, const char* attr, int& out);
    bool OptionalInt(const eng::XmlNode& el, const char* attr, std::optional<int>& out);
    bool RequiredList(const eng::XmlNode& el, const char* attr, std::vector<int>& out);
    bool ApplyFlags(const eng::XmlNode& el, const char* attr, std::vector<bool*> flags);

    std::string common_url_, promo_url_;
};

}  // namespace game
