package varrowmere.hsqldb;

import java.io.EOFException;
import java.io.IOException;
import java.io.RandomAccessFile;

import org.hsqldb.lib.Storage;

/**
 * The data file of a database being filled, with one write-back window over it.
 *
 * HSQLDB's own data file does a write() and an fstat() for every row it evicts from its cache.
 * While a document is filled the rows go to the end of the file one after another, so this class
 * gathers them in a window of WINDOW bytes and writes the window in one call; reads inside the
 * window are served from it, and the file's length is tracked here instead of asked of the
 * system. The bytes on disk are the same as HSQLDB's own class writes.
 *
 * HSQLDB makes it through its "storage_class_name" connection property; that property is given
 * only to the connection that fills the document and is never written into the database's
 * properties, so the office opens the document with its own storage.
 */
public final class BufferedDataFile implements Storage {
    private static final int WINDOW = 1 << 20;

    private final RandomAccessFile file;
    private final boolean readOnly;
    private final byte[] window = new byte[WINDOW];
    private long windowStart; // file position of window[0]
    private int windowLength; // valid bytes in the window
    private boolean dirty;    // the window holds bytes not yet in the file
    private long position;
    private long fileLength;  // length of the file on disk, without the window

    /** The constructor HSQLDB looks for: file name, read-only, storage key (unused). */
    public BufferedDataFile(String name, Boolean readOnly, Object key) throws IOException {
        this.readOnly = readOnly.booleanValue();
        this.file = new RandomAccessFile(name, this.readOnly ? "r" : "rw");
        this.fileLength = file.length();
    }

    public long length() {
        return Math.max(fileLength, windowStart + windowLength);
    }

    public void seek(long newPosition) {
        position = newPosition;
    }

    public long getFilePointer() {
        return position;
    }

    public int read() throws IOException {
        if (position >= length()) return -1;
        ensureReadable(1);
        return window[(int) (position++ - windowStart)] & 0xFF;
    }

    public void read(byte[] bytes, int offset, int count) throws IOException {
        if (count > WINDOW) {
            flush();
            file.seek(position);
            file.readFully(bytes, offset, count);
            position += count;
            return;
        }
        ensureReadable(count);
        System.arraycopy(window, (int) (position - windowStart), bytes, offset, count);
        position += count;
    }

    public int readInt() throws IOException {
        ensureReadable(4);
        int at = (int) (position - windowStart);
        position += 4;
        return (window[at] & 0xFF) << 24 | (window[at + 1] & 0xFF) << 16
                | (window[at + 2] & 0xFF) << 8 | (window[at + 3] & 0xFF);
    }

    public long readLong() throws IOException {
        long high = readInt() & 0xFFFFFFFFL;
        long low = readInt() & 0xFFFFFFFFL;
        return high << 32 | low;
    }

    public void write(byte[] bytes, int offset, int count) throws IOException {
        if (count > WINDOW) {
            flush();
            windowLength = 0; // the file changes under the window
            file.seek(position);
            file.write(bytes, offset, count);
            position += count;
            fileLength = Math.max(fileLength, position);
            return;
        }
        prepareWrite(count);
        System.arraycopy(bytes, offset, window, (int) (position - windowStart), count);
        wrote(count);
    }

    public void writeInt(int value) throws IOException {
        prepareWrite(4);
        int at = (int) (position - windowStart);
        window[at] = (byte) (value >>> 24);
        window[at + 1] = (byte) (value >>> 16);
        window[at + 2] = (byte) (value >>> 8);
        window[at + 3] = (byte) value;
        wrote(4);
    }

    public void writeLong(long value) throws IOException {
        writeInt((int) (value >>> 32));
        writeInt((int) value);
    }

    public void close() throws IOException {
        try {
            flush();
        } finally {
            file.close();
        }
    }

    public boolean isReadOnly() {
        return readOnly;
    }

    public boolean wasNio() {
        return false;
    }

    /** Makes the window hold [position, position + count), reading from the file as needed. */
    private void ensureReadable(int count) throws IOException {
        if (position >= windowStart && position + count <= windowStart + windowLength) return;
        flush();
        long available = fileLength - position;
        if (available < count) throw new EOFException();
        windowStart = position;
        windowLength = (int) Math.min(WINDOW, available);
        file.seek(windowStart);
        file.readFully(window, 0, windowLength);
    }

    /**
     * Makes [position, position + count) writable in the window: the write must start inside
     * the window's valid bytes or right after them and end within the window, else the window is
     * written out and a new one starts at the position.
     */
    private void prepareWrite(int count) throws IOException {
        if (readOnly) throw new IOException("the data file is open read-only");
        if (position >= windowStart && position <= windowStart + windowLength
                && position + count <= windowStart + WINDOW) {
            return;
        }
        flush();
        windowStart = position;
        windowLength = 0;
    }

    private void wrote(int count) {
        position += count;
        windowLength = Math.max(windowLength, (int) (position - windowStart));
        dirty = true;
    }

    private void flush() throws IOException {
        if (!dirty) return;
        file.seek(windowStart);
        file.write(window, 0, windowLength);
        fileLength = Math.max(fileLength, windowStart + windowLength);
        dirty = false;
    }
}
