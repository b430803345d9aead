/*
 * Non-blocking UDP receive and send that carry the local address through packet information.
 * prepare must run first: it makes the socket non-blocking and, only when the socket is bound to
 * the unspecified address, asks for each datagram's destination address. receive returns that
 * address as local, unspecified when none came. send passes a given local back as the source, so
 * an answer leaves from the address the peer wrote to.
 */
#include "UdpAnswers.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace udpanswers
{
    namespace
    {
        asio::error_code lastError()
        {
            // errno is read at once, before another call can change it. Both would-block codes
            // become asio's would_block, so callers test one value.
            const int code = errno;
            if(code == EAGAIN || code == EWOULDBLOCK)
                return asio::error::would_block;
            return asio::error_code(code, asio::system_category());
        }

        // Room for either kind of packet information, aligned as the headers want.
        union Control
        {
            // It is sized for one header of each kind, so either fits whatever the socket's
            // family.
            char bytes[CMSG_SPACE(sizeof(in_pktinfo)) + CMSG_SPACE(sizeof(in6_pktinfo))];
            cmsghdr align;
        };
    }

    void prepare(asio::ip::udp::socket& socket, asio::error_code& error)
    {
        error.clear();
        socket.non_blocking(true, error);
        if(error)
            return;
        const asio::ip::udp::endpoint bound = socket.local_endpoint(error);
        // A socket bound to one address already sends from that address, so no packet information
        // is asked for.
        if(error || !bound.address().is_unspecified())
            return;
        const int on = 1;
        const int fd = socket.native_handle();
        // A socket for both IP versions hears IPv4 peers with IPv4's packet information.
        if(setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 && bound.address().is_v4())
            error = lastError();
        // A failure of the IPv4 option above counts only for an IPv4 socket. An IPv6 socket still
        // needs IPV6_RECVPKTINFO, and a failure there is an error.
        if(!error && bound.address().is_v6() && setsockopt(fd, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on) != 0)
            error = lastError();
    }

    size_t receive(asio::ip::udp::socket& socket, char* buffer, size_t capacity, asio::ip::udp::endpoint& from,
                   asio::ip::address& local, asio::error_code& error)
    {
        error.clear();
        local = asio::ip::address();
        iovec part{buffer, capacity};
        Control control{};
        msghdr message{};
        message.msg_name = from.data();
        // The kernel shrinks msg_namelen from the endpoint's capacity to the real address size,
        // which resize then applies.
        message.msg_namelen = static_cast<socklen_t>(from.capacity());
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control.bytes;
        message.msg_controllen = sizeof control.bytes;
        // MSG_DONTWAIT keeps this call from blocking whatever the socket's mode. An empty queue
        // gives would_block and a size of 0.
        const ssize_t size = recvmsg(socket.native_handle(), &message, MSG_DONTWAIT);
        if(size < 0)
        {
            error = lastError();
            return 0;
        }
        from.resize(message.msg_namelen);
        for(cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
        {
            if(header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
            {
                in_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(header), sizeof info);
                // The local address the datagram was taken at (for a broadcast,
                // one of the receiving interface's own).
                local = asio::ip::address_v4(ntohl(info.ipi_spec_dst.s_addr));
                break;
            }
            if(header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_PKTINFO)
            {
                in6_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(header), sizeof info);
                asio::ip::address_v6::bytes_type bytes;
                std::memcpy(bytes.data(), &info.ipi6_addr, bytes.size());
                asio::ip::address_v6 address(bytes);
                // An IPv4 peer on a socket for both versions arrives with a mapped address. It is
                // turned back into plain IPv4, so that send later uses IPv4 packet information for
                // it.
                if(address.is_v4_mapped())
                    local = asio::ip::make_address_v4(asio::ip::v4_mapped, address);
                else
                {
                    // A link-local address means nothing without its interface.
                    if(address.is_link_local())
                        address.scope_id(info.ipi6_ifindex);
                    local = address;
                }
            }
        }
        return static_cast<size_t>(size);
    }

    void send(asio::ip::udp::socket& socket, const char* bytes, size_t size, const asio::ip::udp::endpoint& to,
              const asio::ip::address& local, asio::error_code& error)
    {
        error.clear();
        iovec part{const_cast<char*>(bytes), size};
        Control control{};
        msghdr message{};
        message.msg_name = const_cast<sockaddr*>(reinterpret_cast<const sockaddr*>(to.data()));
        message.msg_namelen = static_cast<socklen_t>(to.size());
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        // With an unspecified local, the message carries no control data and the system picks the
        // source.
        if(!local.is_unspecified())
        {
            message.msg_control = control.bytes;
            cmsghdr* header = reinterpret_cast<cmsghdr*>(control.bytes);
            if(local.is_v4())
            {
                // Also from a socket for both IP versions to an IPv4 peer.
                in_pktinfo info{};
                // ipi_spec_dst sets the source address. ipi_ifindex stays 0, which leaves the
                // interface to routing.
                info.ipi_spec_dst.s_addr = htonl(local.to_v4().to_uint());
                header->cmsg_level = IPPROTO_IP;
                header->cmsg_type = IP_PKTINFO;
                header->cmsg_len = CMSG_LEN(sizeof info);
                std::memcpy(CMSG_DATA(header), &info, sizeof info);
                message.msg_controllen = CMSG_SPACE(sizeof info);
            }
            else
            {
                in6_pktinfo info{};
                const asio::ip::address_v6 address = local.to_v6();
                const asio::ip::address_v6::bytes_type raw = address.to_bytes();
                std::memcpy(&info.ipi6_addr, raw.data(), raw.size());
                // The scope id that receive set for a link-local address picks its interface. For
                // other addresses it is 0 and routing decides.
                info.ipi6_ifindex = address.scope_id();
                header->cmsg_level = IPPROTO_IPV6;
                header->cmsg_type = IPV6_PKTINFO;
                header->cmsg_len = CMSG_LEN(sizeof info);
                std::memcpy(CMSG_DATA(header), &info, sizeof info);
                message.msg_controllen = CMSG_SPACE(sizeof info);
            }
        }
        // MSG_NOSIGNAL keeps a failing send from raising SIGPIPE, and a full send buffer is
        // reported as would_block rather than waited for.
        if(sendmsg(socket.native_handle(), &message, MSG_DONTWAIT | MSG_NOSIGNAL) < 0)
            error = lastError();
    }
}
