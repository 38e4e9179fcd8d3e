#pragma once

namespace httplib {
class Server;
}

namespace velmora::service {

// The outside services on their own port: mobile-number information, QQ nicknames, the ID-card
// information page, QR-code pictures, the query-tools site, the agreement pages and the accounts'
// shop and app pages.
void MountOutsideSite(httplib::Server& server);

}  // namespace velmora::service
