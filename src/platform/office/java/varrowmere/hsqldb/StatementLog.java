package varrowmere.hsqldb;

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.sql.Connection;

/**
 * Turns off the text log of a database's statements while a document is filled.
 *
 * HSQLDB 1.8 writes every statement and every inserted row as text into the database's .log
 * file, so that a crash can be recovered from; a document that is filled and then shut down
 * never reads that log (SHUTDOWN writes the whole schema into .script and removes the log), and
 * a document whose filling breaks off is of no use anyway. The engine offers no setting for
 * this, so the logger's switch is turned off through reflection; when that is not possible the
 * log simply stays on.
 */
public final class StatementLog {
    private StatementLog() {}

    /** Returns true when the log of the connection's database is now off. */
    public static boolean stop(Connection connection) {
        try {
            Field sessionField = connection.getClass().getDeclaredField("sessionProxy");
            sessionField.setAccessible(true);
            Object session = sessionField.get(connection);
            Method getDatabase = session.getClass().getDeclaredMethod("getDatabase");
            getDatabase.setAccessible(true);
            Object database = getDatabase.invoke(session);
            Object logger = database.getClass().getField("logger").get(database);
            Field logStatements = logger.getClass().getDeclaredField("logStatements");
            logStatements.setAccessible(true);
            logStatements.setBoolean(logger, false);
            return true;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return false;
        }
    }
}
