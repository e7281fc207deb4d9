/*
 * Translates Qt's interface classes into the plain records that INetworkInterfaceQuery promises,
 * so its callers need no Qt types. Both queries share one conversion, and each record is a copy
 * made at the call that does not follow later changes of the host.
 */
#include "ossupport/QtNetworkInterfaceQuery.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QString>

namespace OSSUPPORT {
namespace {

    // A null address has no known protocol and so counts as not IPv4.
    bool isIPv4(const QHostAddress& address)
    {
        return address.protocol() == QAbstractSocket::IPv4Protocol;
    }

    HostInterface toHostInterface(const QNetworkInterface& interface)
    {
        HostInterface host;
        host.name = interface.name().toStdString();
        host.humanReadableName = interface.humanReadableName().toStdString();
        host.hardwareAddress = interface.hardwareAddress().toStdString();
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        host.up = flags.testFlag(QNetworkInterface::IsUp);
        host.running = flags.testFlag(QNetworkInterface::IsRunning);
        host.canMulticast = flags.testFlag(QNetworkInterface::CanMulticast);
        host.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            HostAddressEntry address;
            address.ipIsIPv4 = isIPv4(entry.ip());
            address.ip = address.ipIsIPv4 ? entry.ip().toIPv4Address() : 0;
            // Tested apart from the address, since an entry can have an IPv4 address without a
            // known mask.
            address.netmaskIsIPv4 = isIPv4(entry.netmask());
            address.netmask = address.netmaskIsIPv4 ? entry.netmask().toIPv4Address() : 0;
            host.entries.push_back(address);
        }
        return host;
    }

} // namespace

std::vector<HostInterface> QtNetworkInterfaceQuery::allInterfaces() const
{
    std::vector<HostInterface> interfaces;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        interfaces.push_back(toHostInterface(interface));
    return interfaces;
}

bool QtNetworkInterfaceQuery::interfaceFromName(const std::string& name, HostInterface* found) const
{
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(QString::fromStdString(name));
    // Qt answers an unknown name with an invalid object; found then keeps its content.
    if (!interface.isValid())
        return false;
    *found = toHostInterface(interface);
    return true;
}

} // namespace OSSUPPORT
