package varrowmere.hsqldb;

import java.math.BigDecimal;
import java.sql.BatchUpdateException;
import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.SQLException;
import java.sql.Timestamp;
import java.sql.Types;

/**
 * Inserts batches of rows through one prepared INSERT. A batch crosses from the program in one
 * call, every value in its own type: one slot per value, row by row, in three arrays (how it
 * is bound, a 64-bit number, a 32-bit number), with the texts in one char array and the bytes
 * in one byte array, each text's or bytes' length in its slot.
 *
 * Each value is bound as the object its literal in the statement text would have been read as,
 * so the engine converts it to the column exactly as it converts the literal: integers as
 * Integer or Long, fractions as Double or BigDecimal, dates and timestamps made by the calendar
 * that java.sql.Date.valueOf and Timestamp.valueOf use, texts as strings, bytes as bytes.
 *
 * A row the engine rejects is left out and its index returned; the rows after it still run.
 */
public final class RowInserter {
    public static final byte NULL = 0;
    public static final byte INTEGER = 1; // number
    public static final byte REAL = 2; // number: a double's bits
    public static final byte SCALED = 3; // number unscaled, extra the scale
    public static final byte NUMBER_TEXT = 4; // a number literal's text
    public static final byte DATE = 5; // number yyyymmdd
    public static final byte TIMESTAMP = 6; // number yyyymmddhhmmss, extra the nanoseconds
    public static final byte TEXT = 7;
    public static final byte BYTES = 8;
    public static final byte REFUSED = 9; // a value the engine refuses: the row is rejected

    private final PreparedStatement statement;
    private final int width;

    public RowInserter(Connection connection, String insert, int parameters)
            throws SQLException {
        this.statement = connection.prepareStatement(insert);
        this.width = parameters;
    }

    /** Inserts the rows in order; returns the indices of the rejected rows, ascending. */
    public int[] insert(byte[] bindings, long[] numbers, int[] extras, char[] text, byte[] bytes,
                        int rows) throws SQLException {
        Batch batch = new Batch(bindings, numbers, extras, text, bytes, rows);
        int[] rejected = new int[0];
        int first = 0;
        while (first < rows) {
            // Bind rows from `first` on; a row whose values the engine refuses while binding is
            // rejected, and the batch so far runs before the rows after it are bound.
            int[] batchRows = new int[rows - first];
            int count = 0;
            int next = first;
            for (; next < rows; ++next) {
                if (!bind(batch, next)) {
                    break;
                }
                statement.addBatch();
                batchRows[count++] = next;
            }
            int ran = run(count);
            if (ran < count) {
                // The engine stops a batch at its first rejected row.
                rejected = appended(rejected, batchRows[ran]);
                first = batchRows[ran] + 1;
            } else if (next < rows) {
                rejected = appended(rejected, next);
                first = next + 1;
            } else {
                first = rows;
            }
        }
        return rejected;
    }

    public void close() throws SQLException {
        statement.close();
    }

    /** A batch's arrays, and where each row's texts and bytes begin. */
    private final class Batch {
        final byte[] bindings;
        final long[] numbers;
        final int[] extras;
        final char[] text;
        final byte[] bytes;
        final int[] textStarts;
        final int[] byteStarts;

        Batch(byte[] bindings, long[] numbers, int[] extras, char[] text, byte[] bytes,
              int rows) {
            this.bindings = bindings;
            this.numbers = numbers;
            this.extras = extras;
            this.text = text;
            this.bytes = bytes;
            textStarts = new int[rows];
            byteStarts = new int[rows];
            int at = 0;
            int byteAt = 0;
            for (int row = 0; row < rows; ++row) {
                textStarts[row] = at;
                byteStarts[row] = byteAt;
                for (int k = row * width; k < (row + 1) * width; ++k) {
                    if (bindings[k] == TEXT || bindings[k] == NUMBER_TEXT) {
                        at += extras[k];
                    } else if (bindings[k] == BYTES) {
                        byteAt += extras[k];
                    }
                }
            }
        }
    }

    /** Runs the batch of `count` rows; returns how many ran before the first rejected one. */
    private int run(int count) throws SQLException {
        if (count == 0) return 0;
        try {
            statement.executeBatch();
            return count;
        } catch (BatchUpdateException e) {
            statement.clearBatch();
            int[] counts = e.getUpdateCounts();
            return counts == null ? 0 : Math.min(counts.length, count);
        }
    }

    private boolean bind(Batch batch, int row) {
        try {
            int at = batch.textStarts[row];
            int byteAt = batch.byteStarts[row];
            for (int i = 0; i < width; ++i) {
                int k = row * width + i;
                long number = batch.numbers[k];
                int extra = batch.extras[k];
                switch (batch.bindings[k]) {
                case NULL:
                    statement.setNull(i + 1, Types.NULL);
                    break;
                case INTEGER:
                    statement.setObject(i + 1, integer(number));
                    break;
                case REAL:
                    statement.setObject(i + 1, Double.valueOf(Double.longBitsToDouble(number)));
                    break;
                case SCALED:
                    statement.setObject(i + 1, BigDecimal.valueOf(number, extra));
                    break;
                case NUMBER_TEXT:
                    statement.setObject(i + 1, number(new String(batch.text, at, extra)));
                    at += extra;
                    break;
                case DATE:
                    statement.setDate(i + 1, date(number));
                    break;
                case TIMESTAMP:
                    statement.setTimestamp(i + 1, timestamp(number, extra));
                    break;
                case TEXT:
                    statement.setString(i + 1, new String(batch.text, at, extra));
                    at += extra;
                    break;
                case BYTES:
                    statement.setBytes(
                        i + 1, java.util.Arrays.copyOfRange(batch.bytes, byteAt, byteAt + extra));
                    byteAt += extra;
                    break;
                default:
                    throw new IllegalArgumentException("value refused");
                }
            }
            return true;
        } catch (SQLException | RuntimeException e) {
            try {
                statement.clearParameters();
            } catch (SQLException ignored) {
                // the next row sets every parameter anew
            }
            return false;
        }
    }

    private static Object integer(long value) {
        if (value >= Integer.MIN_VALUE && value <= Integer.MAX_VALUE) {
            return Integer.valueOf((int) value);
        }
        return Long.valueOf(value);
    }

    /** What java.sql.Date.valueOf makes of yyyy-mm-dd. */
    @SuppressWarnings("deprecation")
    private static java.sql.Date date(long yyyymmdd) {
        int day = (int) (yyyymmdd % 100);
        int month = (int) (yyyymmdd / 100 % 100);
        int year = (int) (yyyymmdd / 10000);
        return new java.sql.Date(year - 1900, month - 1, day);
    }

    /** What Timestamp.valueOf makes of yyyy-mm-dd hh:mm:ss.fffffffff. */
    @SuppressWarnings("deprecation")
    private static Timestamp timestamp(long packed, int nanos) {
        long date = packed / 1000000;
        int time = (int) (packed % 1000000);
        return new Timestamp((int) (date / 10000) - 1900, (int) (date / 100 % 100) - 1,
                             (int) (date % 100), time / 10000, time / 100 % 100, time % 100,
                             nanos);
    }

    /** The number a literal of this text is: integer, decimal, or double with an exponent. */
    private static Object number(String text) {
        if (text.indexOf('e') >= 0 || text.indexOf('E') >= 0) return Double.valueOf(text);
        if (text.indexOf('.') >= 0) return new BigDecimal(text);
        if (text.length() <= 18) return integer(Long.parseLong(text));
        BigDecimal value = new BigDecimal(text);
        try {
            return Long.valueOf(value.longValueExact());
        } catch (ArithmeticException e) {
            return value;
        }
    }

    private static int[] appended(int[] items, int item) {
        int[] out = java.util.Arrays.copyOf(items, items.length + 1);
        out[items.length] = item;
        return out;
    }
}
