package varrowmere.hsqldb;

import java.math.BigDecimal;
import java.sql.BatchUpdateException;
import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.SQLException;
import java.sql.Types;

/**
 * Inserts batches of rows through one prepared INSERT. A batch crosses from the program in one
 * call: the text values in one char array, the binary values' bytes in one byte array, and each
 * value's length (in its own array) in an int array (-1 for Null), row by row.
 *
 * Each value is handed to the engine as the object its literal in the statement text would
 * have been read as (an integer, a decimal, a double for a number with an exponent, a string
 * for text, dates and timestamps), so the engine converts it to the column exactly as it
 * converts the literal. Binary values are bound as their bytes.
 *
 * A row the engine rejects is left out and its index returned; the rows after it still run.
 */
public final class RowInserter {
    public static final int NUMBER = 0;
    public static final int DATE = 1;
    public static final int TIMESTAMP = 2;
    public static final int TEXT = 3;
    public static final int BINARY = 4;

    private final PreparedStatement statement;
    private final int[] kinds;

    public RowInserter(Connection connection, String insert, int[] kinds) throws SQLException {
        this.statement = connection.prepareStatement(insert);
        this.kinds = kinds.clone();
    }

    /** Inserts the rows in order; returns the indices of the rejected rows, ascending. */
    public int[] insert(char[] text, byte[] bytes, int[] lengths, int rows) throws SQLException {
        int[] starts = new int[rows]; // where each row's text begins
        int[] byteStarts = new int[rows]; // and its bytes
        int at = 0;
        int byteAt = 0;
        for (int row = 0; row < rows; ++row) {
            starts[row] = at;
            byteStarts[row] = byteAt;
            for (int i = 0; i < kinds.length; ++i) {
                int length = lengths[row * kinds.length + i];
                if (length <= 0) continue;
                if (kinds[i] == BINARY) {
                    byteAt += length;
                } else {
                    at += length;
                }
            }
        }

        int[] rejected = new int[0];
        int first = 0;
        while (first < rows) {
            // Bind rows from `first` on; a row whose values the engine refuses while binding is
            // rejected, and the batch so far runs before the rows after it are bound.
            int[] batchRows = new int[rows - first];
            int count = 0;
            int next = first;
            for (; next < rows; ++next) {
                if (!bind(text, bytes, lengths, starts[next], byteStarts[next], next)) {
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

    private boolean bind(char[] text, byte[] bytes, int[] lengths, int start, int byteStart,
                         int row) {
        try {
            int at = start;
            int byteAt = byteStart;
            for (int i = 0; i < kinds.length; ++i) {
                int length = lengths[row * kinds.length + i];
                if (length < 0) {
                    statement.setNull(i + 1, Types.NULL);
                    continue;
                }
                if (kinds[i] == BINARY) {
                    statement.setBytes(i + 1, java.util.Arrays.copyOfRange(bytes, byteAt, byteAt + length));
                    byteAt += length;
                    continue;
                }
                String value = new String(text, at, length);
                at += length;
                if (kinds[i] == NUMBER) {
                    statement.setObject(i + 1, number(value));
                } else {
                    statement.setString(i + 1, value);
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

    /** The number a literal of this text is: integer, decimal, or double with an exponent. */
    private static Object number(String text) {
        if (text.indexOf('e') >= 0 || text.indexOf('E') >= 0) return Double.valueOf(text);
        if (text.indexOf('.') >= 0) return new BigDecimal(text);
        if (text.length() <= 18) {
            long value = Long.parseLong(text);
            if (value >= Integer.MIN_VALUE && value <= Integer.MAX_VALUE) {
                return Integer.valueOf((int) value);
            }
            return Long.valueOf(value);
        }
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
