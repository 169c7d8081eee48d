// A parallel port for machines without one, loaded with LD_PRELOAD: the C
// library entry points that libieee1284 and the program reach are replaced
// so that the kernel seems to have a ppdev port "parport0" whose registers
// are the simulated bench (see VirtualParport). Everything else passes
// through to the C library untouched.
//
// What the kernel would show:
//   /dev/parport0                              the ppdev device node
//   /proc/sys/dev/parport/parport0/base-addr   the port's I/O address
//   /proc/ioports                              the real file plus a parport0 line
//   /dev                                       lists parport0 besides its real entries
//
// The library would also reach the machine's I/O ports directly where it
// may (ioperm, iopl, /dev/port), as root even on a machine without a
// parallel port; those are refused, so a test never touches real hardware.
// A copy of the device's descriptor (dup) is not the device: nothing that
// uses the port makes one.
//
// VIRTUAL_PPDEV_TRACE=1 prints every request on the device to stderr.
//
// For benchmarks, the functions at the end set what a request costs on the
// device's clock and whether each request also crosses into the kernel (a
// real ioctl on the descriptor, which the kernel refuses at once), as every
// request on a real ppdev port does.
#include "virtual_parport.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// ---- the C library underneath ----

template <class F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
#define REAL(name) static const auto real_##name = next<decltype(&::name)>(#name)

// ---- the port ----

VirtualParport& port() {
    static VirtualParport device(VirtualParport::configFromEnvironment());
    return device;
}

bool tracing() {
    static const bool on = [] {
        const char* t = std::getenv("VIRTUAL_PPDEV_TRACE");
        return t && *t && *t != '0';
    }();
    return on;
}

// One line per request: its number, its byte or int argument and the answer.
void traceRequest(int fd, unsigned long request, const void* arg, int error) {
    long value = -1;
    if (_IOC_SIZE(request) == 1 && arg)
        value = *static_cast<const unsigned char*>(arg);
    else if (_IOC_SIZE(request) == 4 && arg)
        value = *static_cast<const int*>(arg);
    std::fprintf(stderr, "virtual_ppdev: ioctl %d 0x%lx (%s%ld) -> %s\n", fd, request,
                 (_IOC_DIR(request) & _IOC_WRITE) ? "in " : "out ", value,
                 error ? std::strerror(error) : "ok");
}

// ---- the file tree the kernel would show ----

constexpr const char* kDevPort = "/dev/port";
constexpr const char* kIoports = "/proc/ioports";

enum class Kind { Directory, File, Device };
struct Node {
    const char* path;
    Kind kind;
};
constexpr Node kNodes[] = {
    {"/dev/parport0", Kind::Device},
    {"/proc/sys/dev/parport", Kind::Directory},
    {"/proc/sys/dev/parport/default", Kind::Directory},
    {"/proc/sys/dev/parport/default/spintime", Kind::File},
    {"/proc/sys/dev/parport/default/timeslice", Kind::File},
    {"/proc/sys/dev/parport/parport0", Kind::Directory},
    {"/proc/sys/dev/parport/parport0/base-addr", Kind::File},
    {"/proc/sys/dev/parport/parport0/irq", Kind::File},
    {"/proc/sys/dev/parport/parport0/dma", Kind::File},
    {"/proc/sys/dev/parport/parport0/modes", Kind::File},
    {"/proc/sys/dev/parport/parport0/spintime", Kind::File},
    {"/proc/sys/dev/parport/parport0/devices", Kind::Directory},
    {"/proc/sys/dev/parport/parport0/devices/active", Kind::File},
};
constexpr const Node& kDeviceNode = kNodes[0];

const Node* findNode(const char* path) {
    if (!path || path[0] != '/')
        return nullptr;
    for (const Node& n : kNodes)
        if (std::strcmp(n.path, path) == 0)
            return &n;
    return nullptr;
}

std::string fileText(const char* path) {
    const std::string p = path;
    if (p.ends_with("/base-addr"))
        return port().baseAddrText();
    if (p.ends_with("/irq") || p.ends_with("/dma"))
        return "-1\n";
    if (p.ends_with("/modes"))
        return "PCSPP,TRISTATE\n";
    if (p.ends_with("/active"))
        return port().activeDeviceText();
    if (p.ends_with("/timeslice"))
        return "200\n";
    if (p.ends_with("/spintime"))
        return "500\n";
    return {};
}

// The entries a directory shows beyond its real ones (all of them for a
// virtual directory).
std::vector<std::string> addedEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const Node& n : kNodes) {
        if (std::strncmp(n.path, dir.c_str(), dir.size()) == 0 && n.path[dir.size()] == '/' &&
            !std::strchr(n.path + dir.size() + 1, '/'))
            names.push_back(n.path + dir.size() + 1);
    }
    return names;
}

// "/dev/" names the directory "/dev".
std::string withoutTrailingSlash(const char* path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// ---- descriptors of the device node ----

std::atomic<bool> kernelCrossing{false};

constexpr int kMaxFd = 65536;
std::atomic<bool> deviceFd[kMaxFd];

bool isDeviceFd(int fd) {
    return fd >= 0 && fd < kMaxFd && deviceFd[fd].load(std::memory_order_acquire);
}

int fail(int error) {
    errno = error;
    return -1;
}

// An open of a virtual path: -1 with errno, or a descriptor. The device
// gets a descriptor of /dev/null (so that close, fcntl and select work on
// it); a file gets an in-memory file with its text.
int openVirtual(const Node& node, const char* path, int flags) {
    REAL(open);
    if (node.kind == Kind::Directory)
        return fail((flags & O_ACCMODE) != O_RDONLY ? EISDIR : EACCES);
    if (node.kind == Kind::Device) {
        if (const int e = port().openError())
            return fail(e);
        const int fd = real_open("/dev/null", O_RDWR | (flags & O_CLOEXEC));
        if (fd >= 0 && fd < kMaxFd)
            deviceFd[fd].store(true, std::memory_order_release);
        if (tracing())
            std::fprintf(stderr, "virtual_ppdev: open %s -> %d\n", path, fd);
        return fd;
    }
    if ((flags & O_ACCMODE) != O_RDONLY)
        return fail(EACCES);
    const std::string text = fileText(path);
    const int fd = memfd_create("virtual_ppdev", (flags & O_CLOEXEC) ? MFD_CLOEXEC : 0);
    if (fd < 0)
        return -1;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return fail(EIO);
    }
    return fd;
}

// /proc/ioports as the kernel has it, with the port's line added.
int openIoports(int flags) {
    REAL(open);
    std::string text;
    const int real = real_open(kIoports, O_RDONLY | O_CLOEXEC);
    if (real >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(real, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
        close(real);
    }
    text += port().ioportsLine();
    const int fd = memfd_create("virtual_ppdev_ioports", (flags & O_CLOEXEC) ? MFD_CLOEXEC : 0);
    if (fd < 0)
        return -1;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return fail(EIO);
    }
    return fd;
}

// What an open of `path` becomes: handled (with its result) or not ours.
bool openHandled(const char* path, int flags, int& result) {
    if (!path || path[0] != '/')
        return false;
    if (const Node* node = findNode(path)) {
        result = openVirtual(*node, path, flags);
        return true;
    }
    if (std::strcmp(path, kDevPort) == 0) {
        result = fail(EACCES);
        return true;
    }
    if (std::strcmp(path, kIoports) == 0 && (flags & O_ACCMODE) == O_RDONLY) {
        result = openIoports(flags);
        return true;
    }
    return false;
}

int modeArgument(int flags, va_list ap) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, int) : 0;
}

// ---- stat ----

void fillStat(const Node& node, struct stat* st) {
    std::memset(st, 0, sizeof *st);
    st->st_nlink = 1;
    st->st_blksize = 4096;
    switch (node.kind) {
    case Kind::Directory:
        st->st_mode = S_IFDIR | 0555;
        st->st_nlink = 2;
        break;
    case Kind::File:
        st->st_mode = S_IFREG | 0444;
        break;
    case Kind::Device:
        st->st_mode = S_IFCHR | 0660;
        st->st_gid = 7; // lp
        st->st_rdev = makedev(99, 0);
        break;
    }
    st->st_ino = 0x7070000 + static_cast<ino_t>(&node - kNodes);
}

void fillStatx(const Node& node, struct statx* sx) {
    struct stat st;
    fillStat(node, &st);
    std::memset(sx, 0, sizeof *sx);
    sx->stx_mask = STATX_BASIC_STATS;
    sx->stx_blksize = static_cast<std::uint32_t>(st.st_blksize);
    sx->stx_nlink = static_cast<std::uint32_t>(st.st_nlink);
    sx->stx_gid = st.st_gid;
    sx->stx_mode = static_cast<std::uint16_t>(st.st_mode);
    sx->stx_ino = st.st_ino;
    sx->stx_rdev_major = major(st.st_rdev);
    sx->stx_rdev_minor = minor(st.st_rdev);
}

// ---- directories ----

// A listing in progress: a virtual directory's entries, or the entries
// added to a real directory once its own have been read.
struct Listing {
    std::string dir;
    std::vector<std::string> names;
    std::size_t next = 0;
    bool virtualDir = false;
    struct dirent64 entry;
};

std::mutex listingsMutex;
std::map<DIR*, Listing>& listings() {
    static auto* m = new std::map<DIR*, Listing>; // never destroyed: used until exit
    return *m;
}

dirent64* nextAdded(Listing& l) {
    if (l.next >= l.names.size())
        return nullptr;
    const std::string& name = l.names[l.next++];
    std::memset(&l.entry, 0, sizeof l.entry);
    std::snprintf(l.entry.d_name, sizeof l.entry.d_name, "%s", name.c_str());
    l.entry.d_reclen = sizeof l.entry;
    l.entry.d_ino = 0x7070100 + l.next;
    l.entry.d_off = static_cast<off64_t>(l.next);
    // The type of the node, for readers that trust d_type.
    const Node* n = findNode((l.dir + '/' + name).c_str());
    l.entry.d_type = !n || n->kind == Kind::Directory ? DT_DIR
                     : n->kind == Kind::Device        ? DT_CHR
                                                      : DT_REG;
    return &l.entry;
}

// A virtual directory's handle: never given to the C library.
struct VirtualDirHandle {
    char unused;
};

dirent64* readEntry(DIR* dir, bool& handled) {
    std::lock_guard lock(listingsMutex);
    auto it = listings().find(dir);
    handled = it != listings().end();
    if (!handled)
        return nullptr;
    Listing& l = it->second;
    if (!l.virtualDir) {
        REAL(readdir64);
        errno = 0;
        if (dirent64* e = real_readdir64(dir))
            return e;
        if (errno != 0)
            return nullptr;
    }
    return nextAdded(l);
}

} // namespace

// ---- the interposed entry points ----

EXPORT int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = modeArgument(flags, ap);
    va_end(ap);
    int result;
    if (openHandled(path, flags, result))
        return result;
    REAL(open);
    return real_open(path, flags, mode);
}

EXPORT int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = modeArgument(flags, ap);
    va_end(ap);
    int result;
    if (openHandled(path, flags, result))
        return result;
    REAL(open64);
    return real_open64(path, flags, mode);
}

EXPORT int __open_2(const char* path, int flags) {
    int result;
    if (openHandled(path, flags, result))
        return result;
    REAL(open);
    return real_open(path, flags);
}

EXPORT int __open64_2(const char* path, int flags) {
    return __open_2(path, flags);
}

EXPORT int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = modeArgument(flags, ap);
    va_end(ap);
    int result;
    if (openHandled(path, flags, result))
        return result;
    REAL(openat);
    return real_openat(dirfd, path, flags, mode);
}

EXPORT int openat64(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int mode = modeArgument(flags, ap);
    va_end(ap);
    int result;
    if (openHandled(path, flags, result))
        return result;
    REAL(openat64);
    return real_openat64(dirfd, path, flags, mode);
}

EXPORT int __openat_2(int dirfd, const char* path, int flags) {
    return openat(dirfd, path, flags);
}

EXPORT int __openat64_2(int dirfd, const char* path, int flags) {
    return openat(dirfd, path, flags);
}

EXPORT FILE* fopen(const char* path, const char* mode) {
    const bool readOnly = mode && mode[0] == 'r' && !std::strchr(mode, '+');
    int fd;
    if (openHandled(path, readOnly ? O_RDONLY : O_RDWR, fd))
        return fd < 0 ? nullptr : fdopen(fd, mode);
    REAL(fopen);
    return real_fopen(path, mode);
}

EXPORT FILE* fopen64(const char* path, const char* mode) {
    return fopen(path, mode);
}

EXPORT int close(int fd) {
    if (isDeviceFd(fd)) {
        port().closed(fd);
        deviceFd[fd].store(false, std::memory_order_release);
        if (tracing())
            std::fprintf(stderr, "virtual_ppdev: close %d\n", fd);
    }
    REAL(close);
    return real_close(fd);
}

EXPORT int ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (isDeviceFd(fd)) {
        if (kernelCrossing.load(std::memory_order_relaxed))
            syscall(SYS_ioctl, fd, request, nullptr); // /dev/null: ENOTTY
        const int e = port().request(fd, request, arg);
        if (tracing())
            traceRequest(fd, request, arg, e);
        return e ? fail(e) : 0;
    }
    REAL(ioctl);
    return real_ioctl(fd, request, arg);
}

// Direct port access would reach the machine's own hardware.
EXPORT int ioperm(unsigned long from, unsigned long num, int turnOn) {
    (void)from, (void)num, (void)turnOn;
    return fail(EPERM);
}

EXPORT int iopl(int level) {
    (void)level;
    return fail(EPERM);
}

EXPORT int stat(const char* path, struct stat* st) {
    if (const Node* n = findNode(path)) {
        fillStat(*n, st);
        return 0;
    }
    REAL(stat);
    return real_stat(path, st);
}

EXPORT int stat64(const char* path, struct stat64* st) {
    static_assert(sizeof(struct stat) == sizeof(struct stat64));
    if (const Node* n = findNode(path)) {
        fillStat(*n, reinterpret_cast<struct stat*>(st));
        return 0;
    }
    REAL(stat64);
    return real_stat64(path, st);
}

EXPORT int lstat(const char* path, struct stat* st) {
    if (const Node* n = findNode(path)) {
        fillStat(*n, st);
        return 0;
    }
    REAL(lstat);
    return real_lstat(path, st);
}

EXPORT int lstat64(const char* path, struct stat64* st) {
    if (const Node* n = findNode(path)) {
        fillStat(*n, reinterpret_cast<struct stat*>(st));
        return 0;
    }
    REAL(lstat64);
    return real_lstat64(path, st);
}

EXPORT int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    if (const Node* n = findNode(path)) {
        fillStat(*n, st);
        return 0;
    }
    REAL(fstatat);
    return real_fstatat(dirfd, path, st, flags);
}

EXPORT int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
    if (const Node* n = findNode(path)) {
        fillStat(*n, reinterpret_cast<struct stat*>(st));
        return 0;
    }
    REAL(fstatat64);
    return real_fstatat64(dirfd, path, st, flags);
}

EXPORT int fstat(int fd, struct stat* st) {
    if (isDeviceFd(fd)) {
        fillStat(kDeviceNode, st);
        return 0;
    }
    REAL(fstat);
    return real_fstat(fd, st);
}

EXPORT int fstat64(int fd, struct stat64* st) {
    return fstat(fd, reinterpret_cast<struct stat*>(st));
}

EXPORT int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* sx) {
    if (const Node* n = findNode(path)) {
        fillStatx(*n, sx);
        return 0;
    }
    if (isDeviceFd(dirfd) && !*path && (flags & AT_EMPTY_PATH)) {
        fillStatx(kDeviceNode, sx);
        return 0;
    }
    REAL(statx);
    return real_statx(dirfd, path, flags, mask, sx);
}

// The stat entry points of older binaries (libieee1284 is one), version 1
// being the x86-64 kernel layout that struct stat has.
EXPORT int __xstat(int, const char* path, struct stat* st) {
    return stat(path, st);
}
EXPORT int __xstat64(int, const char* path, struct stat64* st) {
    return stat64(path, st);
}
EXPORT int __lxstat(int, const char* path, struct stat* st) {
    return lstat(path, st);
}
EXPORT int __lxstat64(int, const char* path, struct stat64* st) {
    return lstat64(path, st);
}
EXPORT int __fxstat(int, int fd, struct stat* st) {
    return fstat(fd, st);
}
EXPORT int __fxstat64(int, int fd, struct stat64* st) {
    return fstat64(fd, st);
}
EXPORT int __fxstatat(int, int dirfd, const char* path, struct stat* st, int flags) {
    return fstatat(dirfd, path, st, flags);
}
EXPORT int __fxstatat64(int, int dirfd, const char* path, struct stat64* st, int flags) {
    return fstatat64(dirfd, path, st, flags);
}

EXPORT int access(const char* path, int mode) {
    if (const Node* n = findNode(path)) {
        if (n->kind == Kind::Device && mode != F_OK && port().openError())
            return fail(port().openError());
        if (n->kind != Kind::Device && (mode & W_OK))
            return fail(EACCES);
        return 0;
    }
    REAL(access);
    return real_access(path, mode);
}

EXPORT int faccessat(int dirfd, const char* path, int mode, int flags) {
    if (findNode(path))
        return access(path, mode);
    REAL(faccessat);
    return real_faccessat(dirfd, path, mode, flags);
}

EXPORT DIR* opendir(const char* path) {
    REAL(opendir);
    if (path[0] != '/')
        return real_opendir(path);
    const std::string dirPath = withoutTrailingSlash(path);
    const Node* n = findNode(dirPath.c_str());
    if (n && n->kind != Kind::Directory)
        return errno = ENOTDIR, nullptr;
    std::vector<std::string> added = addedEntries(dirPath);
    DIR* dir = nullptr;
    if (n) {
        added.insert(added.begin(), {".", ".."});
        dir = reinterpret_cast<DIR*>(new VirtualDirHandle{});
    } else {
        dir = real_opendir(path);
        if (!dir || added.empty())
            return dir;
    }
    std::lock_guard lock(listingsMutex);
    Listing& l = listings()[dir];
    l.dir = dirPath;
    l.names = std::move(added);
    l.virtualDir = n != nullptr;
    return dir;
}

EXPORT dirent64* readdir64(DIR* dir) {
    bool handled = false;
    dirent64* e = readEntry(dir, handled);
    if (handled)
        return e;
    REAL(readdir64);
    return real_readdir64(dir);
}

EXPORT dirent* readdir(DIR* dir) {
    static_assert(sizeof(dirent) == sizeof(dirent64));
    bool handled = false;
    dirent64* e = readEntry(dir, handled);
    if (handled)
        return reinterpret_cast<dirent*>(e);
    REAL(readdir);
    return real_readdir(dir);
}

EXPORT void rewinddir(DIR* dir) {
    {
        std::lock_guard lock(listingsMutex);
        auto it = listings().find(dir);
        if (it != listings().end()) {
            it->second.next = 0;
            if (it->second.virtualDir)
                return;
        }
    }
    REAL(rewinddir);
    real_rewinddir(dir);
}

EXPORT int dirfd(DIR* dir) {
    {
        std::lock_guard lock(listingsMutex);
        auto it = listings().find(dir);
        if (it != listings().end() && it->second.virtualDir)
            return fail(ENOTSUP);
    }
    REAL(dirfd);
    return real_dirfd(dir);
}

EXPORT int closedir(DIR* dir) {
    bool virtualDir = false;
    {
        std::lock_guard lock(listingsMutex);
        auto it = listings().find(dir);
        if (it != listings().end()) {
            virtualDir = it->second.virtualDir;
            listings().erase(it);
        }
    }
    if (virtualDir) {
        delete reinterpret_cast<VirtualDirHandle*>(dir);
        return 0;
    }
    REAL(closedir);
    return real_closedir(dir);
}

// Present in a process that runs with the virtual port: programs and
// benchmarks check for it, and read how many register requests were served.
EXPORT long virtual_ppdev_register_requests() {
    return port().registerRequests();
}

EXPORT long virtual_ppdev_refused_requests() {
    return port().refusedRequests();
}

EXPORT void virtual_ppdev_set_request_cost(long ns) {
    port().setRequestCost(ns);
}

EXPORT void virtual_ppdev_set_kernel_crossing(int on) {
    kernelCrossing.store(on != 0);
}
